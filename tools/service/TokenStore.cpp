// SPDX-License-Identifier: MIT
#include "tools/service/TokenStore.h"

#include "tools/service/Job.h"
#include "tools/service/Secrets.h"

namespace vaskor::service {

namespace {

// Issues, checks, lists and removes the rows of the tokens table. The token itself leaves only in
// the IssuedToken returned when it is made; the row holds its hash, and Verify hashes what it is
// given and looks for the same value. A NULL origin marks a program's token, which the queries by
// name and origin rely on. This column list and tokenFrom belong together: the row is read by
// position.
const std::string kColumns = "id, name, origin, scopes, listed, created_at";

// Indexes follow kColumns, from id at 0 to created_at at 5; change both together. The scopes
// column must hold text that Scopes::Parse accepts, as AddIn writes it from Scopes::Text().
TokenInfo tokenFrom(const Statement& row) {
    return {row.Int(0),
            row.Text(1),
            row.OptionalText(2).value_or(""),
            Scopes::Parse(row.Text(3)).Value(),
            row.Int(4) != 0,
            row.Int(5)};
}

int removed(Database& database, const std::string& sql,
            const std::function<void(Statement&)>& bind) {
    int count = 0;
    database.Write([&](Connection& db) {
        Statement& remove = db.Prepare(sql);
        bind(remove);
        remove.Run();
        // Read inside the same write, before another statement on the connection can change the
        // count.
        count = db.Changes();
    });
    return count;
}

// Whether the query, with its one value, finds a row.
bool any(Database& database, const std::string& sql, const std::string& value) {
    bool found = false;
    database.Read([&](Connection& db) { found = db.Prepare(sql).Bind(1, value).Step(); });
    return found;
}

} // namespace

// Needs a connection already in a write, so a caller can store the token together with its own
// changes. The id is 0 until the row is in.
IssuedToken TokenStore::AddIn(Connection& db, const std::string& name, const std::string& origin,
                              Scopes scopes, bool listed) {
    IssuedToken made{NewToken(), {0, name, origin, scopes, listed, NowMs()}};
    // An empty origin is stored as NULL, not as "": ProgramNamed asks for origin IS NULL and would
    // miss the row otherwise.
    db.Prepare("INSERT INTO tokens (name, origin, scopes, listed, hash, created_at) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, name)
        .Bind(2, origin.empty() ? std::nullopt : std::optional<std::string>(origin))
        .Bind(3, scopes.Text())
        .Bind(4, static_cast<int64_t>(listed))
        .Bind(5, Sha256Hex(made.token))
        .Bind(6, made.info.createdAt)
        .Run();
    made.info.id = db.LastInsertId();
    return made;
}

IssuedToken TokenStore::Add(const std::string& name, const std::string& origin, Scopes scopes,
                            bool listed) {
    IssuedToken made;
    database_.Write([&](Connection& db) { made = AddIn(db, name, origin, scopes, listed); });
    return made;
}

// An unknown token gives nothing, not an error.
std::optional<TokenInfo> TokenStore::Verify(const std::string& token) {
    std::optional<TokenInfo> found;
    const std::string hash = Sha256Hex(token);
    database_.Read([&](Connection& db) {
        Statement& select = db.Prepare("SELECT " + kColumns + " FROM tokens WHERE hash = ?1");
        if (select.Bind(1, hash).Step()) {
            found = tokenFrom(select);
        }
    });
    return found;
}

std::vector<TokenInfo> TokenStore::List() {
    std::vector<TokenInfo> tokens;
    database_.Read([&](Connection& db) {
        Statement& select = db.Prepare("SELECT " + kColumns + " FROM tokens ORDER BY id");
        while (select.Step()) {
            tokens.push_back(tokenFrom(select));
        }
    });
    return tokens;
}

// Counts programs only: a page's token with the same name is not found.
bool TokenStore::ProgramNamed(const std::string& name) {
    return any(database_, "SELECT 1 FROM tokens WHERE name = ?1 AND origin IS NULL", name);
}

// Wider than ProgramNamed: every token of that name goes, a page's as well as a program's.
int TokenStore::RemoveNamed(const std::string& name) {
    return removed(database_, "DELETE FROM tokens WHERE name = ?1",
                   [&](Statement& remove) { remove.Bind(1, name); });
}

// False when no row had this id.
bool TokenStore::Remove(int64_t id) {
    return removed(database_, "DELETE FROM tokens WHERE id = ?1",
                   [&](Statement& remove) { remove.Bind(1, id); }) == 1;
}

// Takes listed and paired tokens alike. Programs' tokens stay, since NULL equals nothing in SQL.
int TokenStore::RemoveOrigin(const std::string& origin) {
    return removed(database_, "DELETE FROM tokens WHERE origin = ?1",
                   [&](Statement& remove) { remove.Bind(1, origin); });
}

// Listed tokens do not count: an origin known only through [Origens] is not paired.
bool TokenStore::OriginPaired(const std::string& origin) {
    return any(database_, "SELECT 1 FROM tokens WHERE origin = ?1 AND listed = 0 LIMIT 1", origin);
}

} // namespace vaskor::service
