// SPDX-License-Identifier: MIT
#include "tools/service/Database.h"

namespace vaskor::service {

namespace {

// Another process (the administration commands) may hold the write lock for a moment.
constexpr int kBusyTimeoutMs = 10000;

// Lets through SQLITE_ROW and SQLITE_DONE as well as SQLITE_OK, since all three mean success.
// SQLite keeps only the latest error of a connection, so this has to run right after the call it
// judges; without a connection the message is the general text for the code.
void check(sqlite3* db, int code, std::string_view what) {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
        throw StorageError(std::string(what) + ": " +
                           (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    }
}

// Run at every opening, so each statement has to be harmless on a file that already has its
// tables; a table that exists is left as it is, even if its columns here change. SQLite holds
// NULLs to be distinct in a UNIQUE constraint, so two jobs of token 3 without an idempotency_key
// can both be stored, while two with the key "a" cannot. AUTOINCREMENT keeps the id of a deleted
// token from being given to a new one, which would otherwise inherit the old jobs.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS jobs (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    printer TEXT NOT NULL,
    kind TEXT NOT NULL,
    content BLOB NOT NULL,
    options TEXT NOT NULL,
    copies INTEGER NOT NULL,
    copies_done INTEGER NOT NULL DEFAULT 0,
    token_id INTEGER,
    origin TEXT,
    state TEXT NOT NULL,
    detail TEXT NOT NULL DEFAULT '',
    printer_status TEXT,
    attempts INTEGER NOT NULL DEFAULT 0,
    interrupted INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    expires_at INTEGER,
    idempotency_key TEXT,
    request_hash TEXT,
    reprint_of TEXT,
    UNIQUE (token_id, idempotency_key)
);
CREATE INDEX IF NOT EXISTS jobs_by_printer ON jobs (printer, state, seq);
CREATE INDEX IF NOT EXISTS jobs_by_token ON jobs (token_id, seq);
CREATE TABLE IF NOT EXISTS tokens (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    origin TEXT,
    scopes TEXT NOT NULL,
    listed INTEGER NOT NULL DEFAULT 0,
    hash TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tokens_by_origin ON tokens (origin);
CREATE TABLE IF NOT EXISTS pairings (
    id TEXT PRIMARY KEY,
    code TEXT NOT NULL,
    origin TEXT NOT NULL,
    name TEXT NOT NULL,
    state TEXT NOT NULL,
    scopes TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL
);
)sql";

} // namespace

// Takes ownership of the handle, which the destructor finalizes.
Statement::Statement(sqlite3_stmt* statement) : statement_(statement) {}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

// Parameters count from 1, while the result columns read below count from 0. SQLITE_TRANSIENT
// makes SQLite copy the bytes at once, so the caller's text may go away before Step.
Statement& Statement::Bind(int index, std::string_view text) {
    check(sqlite3_db_handle(statement_),
          sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    check(sqlite3_db_handle(statement_), sqlite3_bind_int64(statement_, index, value), "bind");
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    check(sqlite3_db_handle(statement_),
          sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    check(sqlite3_db_handle(statement_), sqlite3_bind_null(statement_, index), "bind");
    return *this;
}

// An absent value is stored as NULL and an empty string as empty text; OptionalText tells the two
// apart again when reading.
Statement& Statement::Bind(int index, const std::optional<std::string>& text) {
    return text ? Bind(index, std::string_view(*text)) : BindNull(index);
}

Statement& Statement::Bind(int index, const std::optional<int64_t>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// Columns can be read only after this returned true. At the end or on failure the statement is
// reset and its bindings cleared, so running it again means binding everything again.
bool Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    sqlite3* db = sqlite3_db_handle(statement_);
    // Copied before Reset, because later calls on the connection may replace SQLite's own message.
    std::string message = code == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    Reset();
    if (code != SQLITE_DONE) {
        throw StorageError("step: " + message);
    }
    return false;
}

void Statement::Run() {
    while (Step()) {
    }
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

// The length comes from SQLite rather than from a terminator, so blobs with zero bytes come back
// whole. NULL and a blob of no bytes both give a null pointer, and so an empty string.
std::string Statement::Text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> Statement::OptionalText(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return Text(column);
}

std::optional<int64_t> Statement::OptionalInt(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return Int(column);
}

Connection::Connection(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the connection; Database's connectionMutex_ is
    // what keeps two threads from using it at once.
    const int code =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        // A failed open usually still leaves a handle to be closed, and closing null does nothing.
        // The message belongs to the handle, hence the copy first.
        sqlite3_close(db_);
        throw StorageError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // WAL with synchronous=FULL syncs the log at every commit: a commit that returned
    // survives a crash or a power cut.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("PRAGMA foreign_keys=ON");
    Execute(kSchema);
}

Connection::~Connection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    statements_.clear();
    sqlite3_close(db_);
}

// Runs all the statements in the text and drops any rows, such as the one journal_mode answers
// with.
void Connection::Execute(const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        throw StorageError(message);
    }
}

// The reference stays good for the connection's life, but asking for the same text again resets
// the statement under whoever is still stepping through it. Nothing is ever evicted, so values
// belong in bindings and not in the SQL, where each would add an entry.
Statement& Connection::Prepare(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        check(db_, sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), "prepare");
        found = statements_.emplace(sql, std::make_unique<Statement>(statement)).first;
    }
    found->second->Reset();
    return *found->second;
}

void Connection::ResetAll() {
    for (auto& [sql, statement] : statements_) {
        statement->Reset();
    }
}

// Meaningful only inside the work that did the insert: the connection is shared, and the next work
// in the batch may move the value. The same holds for Changes.
int64_t Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::Changes() const {
    return sqlite3_changes(db_);
}

Database::Database(const std::string& path) : connection_(path) {}

// Group commit without a thread of its own: one waiting caller commits for the others. If A is
// committing when B and C arrive, they queue and wait; once A is done, whichever wakes first takes
// both into one transaction. So work may run on another caller's thread. It must not call Write or
// Read on the same Database, since it would wait for a commit or a mutex that its own caller
// holds.
void Database::Write(const std::function<void(Connection&)>& work) {
    // Lives on this stack while queue_ and the batch point to it, which holds because the loop
    // does not end before done is set.
    Pending mine{&work, nullptr};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        if (committing_) {
            committed_.wait(lock);
            continue;
        }
        // Whoever finds no commit under way commits everything that waits, its own included.
        committing_ = true;
        std::vector<Pending*> batch;
        batch.swap(queue_);
        // The queue is unlocked during the commit so that newcomers can join the next batch.
        lock.unlock();
        commit(batch);
        lock.lock();
        committing_ = false;
        for (Pending* pending : batch) {
            pending->done = true;
        }
        committed_.notify_all();
    }
    if (mine.error) {
        std::rethrow_exception(mine.error);
    }
}

void Database::commit(const std::vector<Pending*>& batch) {
    std::lock_guard lock(connectionMutex_);
    try {
        // IMMEDIATE takes the write lock at the start, where the busy timeout can wait for another
        // process. If it fails, no work has run and every caller in the batch gets the same error.
        connection_.Execute("BEGIN IMMEDIATE");
    } catch (...) {
        for (Pending* pending : batch) {
            pending->error = std::current_exception();
        }
        return;
    }
    for (Pending* pending : batch) {
        try {
            // A savepoint for each work confines its failure: if the second of three throws, the
            // first and third are still committed and only the second caller sees the exception.
            connection_.Execute("SAVEPOINT work");
            (*pending->work)(connection_);
            connection_.ResetAll();
            connection_.Execute("RELEASE work");
        } catch (...) {
            pending->error = std::current_exception();
            connection_.ResetAll();
            connection_.Execute("ROLLBACK TO work");
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it
            // before the next work opens one of the same name.
            connection_.Execute("RELEASE work");
        }
    }
    try {
        connection_.Execute("COMMIT");
    } catch (...) {
        const std::exception_ptr failed = std::current_exception();
        try {
            connection_.Execute("ROLLBACK");
        } catch (...) {
        }
        for (Pending* pending : batch) {
            // A failed commit loses the whole batch, so works that had succeeded now report it
            // too; one that had already failed keeps its own error.
            pending->error = pending->error ? pending->error : failed;
        }
    }
}

// Takes the same mutex as commit, so it never sees a batch half done, and a long read holds up
// writers.
void Database::Read(const std::function<void(Connection&)>& work) {
    std::lock_guard lock(connectionMutex_);
    try {
        work(connection_);
    } catch (...) {
        connection_.ResetAll();
        throw;
    }
    connection_.ResetAll(); // a statement left on a row would hold its snapshot: keep none
}

} // namespace vaskor::service
