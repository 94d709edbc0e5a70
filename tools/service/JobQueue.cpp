// SPDX-License-Identifier: MIT
#include "tools/service/JobQueue.h"

#include "tools/service/JobRequest.h"
#include "tools/service/Secrets.h"

namespace vaskor::service {

namespace {

// What is still to print, in the queue's order: an interrupted receipt prints again, an
// interrupted drawer pulse or cut never does.
const std::string kPending = "(state IN ('queued', 'waiting', 'printing') OR "
                             "(state = 'interrupted' AND kind NOT IN ('drawer', 'cut')))";
// Narrower than kPending: a job being printed or waiting to be reprinted after an interruption
// still counts in its queue but can be neither canceled nor expired.
const std::string kCancelable = "state IN ('queued', 'waiting')";

// jobFrom reads these by number, so a new column in the middle shifts every index after it. seq is
// 17, and findIn appends content as 18.
const std::string kColumns =
    "id, printer, kind, options, copies, copies_done, token_id, origin, state, detail, "
    "printer_status, attempts, interrupted, created_at, updated_at, expires_at, reprint_of, seq";

// Fills everything but the position and the data, which the callers add. An unknown state word
// becomes Failed, so such a row is reported as finished and gets position 0.
Job jobFrom(const Statement& row) {
    Job job;
    job.id = row.Text(0);
    job.printer = row.Text(1);
    job.content.kind = KindNamed(row.Text(2)).value_or(JobKind::Raw);
    ReadOptionsJson(row.Text(3), job.content);
    job.copies = static_cast<int>(row.Int(4));
    job.copiesDone = static_cast<int>(row.Int(5));
    job.tokenId = row.OptionalInt(6);
    job.origin = row.OptionalText(7).value_or("");
    job.state = StateNamed(row.Text(8)).value_or(JobState::Failed);
    job.detail = row.Text(9);
    job.printerStatus = row.OptionalText(10);
    job.attempts = static_cast<int>(row.Int(11));
    job.interrupted = row.Int(12) != 0;
    job.createdAt = row.Int(13);
    job.updatedAt = row.Int(14);
    job.expiresAt = row.OptionalInt(15);
    job.reprintOf = row.OptionalText(16);
    return job;
}

// The same rule as kPending, for a job already in memory. The two must change together, or a job
// would be given a position in a queue whose count leaves it out.
bool pending(const Job& job) {
    switch (job.state) {
    case JobState::Queued:
    case JobState::Waiting:
    case JobState::Printing:
        return true;
    case JobState::Interrupted:
        return PrintsAgainWhenInterrupted(job.content.kind);
    default:
        return false;
    }
}

int64_t positionOf(Connection& db, const Job& job, int64_t seq) {
    if (!pending(job)) {
        return 0;
    }
    // Counts the job itself along with those before it: with pending seq 4, 7 and 9 for the
    // printer, the job at 7 gets 2. Finished jobs in between don't count.
    Statement& count =
        db.Prepare("SELECT COUNT(*) FROM jobs WHERE printer = ?1 AND seq <= ?2 AND " + kPending);
    count.Bind(1, job.printer).Bind(2, seq);
    count.Step();
    const int64_t position = count.Int(0);
    count.Reset();
    return position;
}

// A job to print needs no position: counting its queue would cost as long as the queue.
std::optional<Job> findIn(Connection& db, const std::string& id, bool content,
                          bool position = true) {
    Statement& select = db.Prepare("SELECT " + kColumns + (content ? ", content" : "") +
                                   " FROM jobs WHERE id = ?1");
    select.Bind(1, id);
    if (!select.Step()) {
        return std::nullopt;
    }
    Job job = jobFrom(select);
    const int64_t seq = select.Int(17);
    if (content) {
        job.content.data = select.Text(18);
    }
    // The row has been copied into job by now, so the statement can be released before positionOf
    // runs its own query.
    select.Reset();
    job.position = position ? positionOf(db, job, seq) : 0;
    return job;
}

// Costs as much as the queue is long, which is why Enqueue goes through PendingCounts and comes
// here just for a printer not yet counted.
int64_t pendingCount(Connection& db, const std::string& printer) {
    Statement& count = db.Prepare("SELECT COUNT(*) FROM jobs WHERE printer = ?1 AND " + kPending);
    count.Bind(1, printer).Step();
    const int64_t pendingJobs = count.Int(0);
    count.Reset();
    return pendingJobs;
}

// The job already made under this key, and whether the request was the same.
std::optional<std::pair<std::string, bool>> underKey(Connection& db, const NewJob& job) {
    if (!job.idempotencyKey) {
        return std::nullopt;
    }
    // The key is looked up together with the token, so two clients may pick the same key without
    // meeting each other's jobs.
    Statement& select = db.Prepare(
        "SELECT id, request_hash FROM jobs WHERE token_id = ?1 AND idempotency_key = ?2");
    select.Bind(1, job.tokenId).Bind(2, *job.idempotencyKey);
    if (!select.Step()) {
        return std::nullopt;
    }
    std::pair<std::string, bool> found{select.Text(0), select.Text(1) == job.requestHash};
    select.Reset();
    return found;
}

// The job as it is once inserted, without reading it back.
void insert(Connection& db, const NewJob& job, const std::string& id, int64_t now, Job& made) {
    Statement& insert = db.Prepare(
        "INSERT INTO jobs (id, printer, kind, content, options, copies, token_id, origin, state, "
        "created_at, updated_at, expires_at, idempotency_key, request_hash, reprint_of) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'queued', ?9, ?9, ?10, ?11, ?12, ?13)");
    // An empty origin is stored as NULL, and jobFrom turns it back into an empty string. Parameter
    // 9 serves both created_at and updated_at, so a new job starts with the two equal.
    insert.Bind(1, id)
        .Bind(2, job.printer)
        .Bind(3, KindName(job.content.kind))
        .BindBlob(4, job.content.data)
        .Bind(5, OptionsJson(job.content))
        .Bind(6, static_cast<int64_t>(job.copies))
        .Bind(7, job.tokenId)
        .Bind(8, job.origin.empty() ? std::nullopt : std::optional<std::string>(job.origin))
        .Bind(9, now)
        .Bind(10, job.expiresAt)
        .Bind(11, job.idempotencyKey)
        .Bind(12, job.requestHash)
        .Bind(13, job.reprintOf);
    insert.Run();
    made.id = id;
    made.printer = job.printer;
    made.content.kind = job.content.kind;
    made.copies = job.copies;
    made.tokenId = job.tokenId;
    made.origin = job.origin;
    made.createdAt = made.updatedAt = now;
    made.expiresAt = job.expiresAt;
    made.reprintOf = job.reprintOf;
}

} // namespace

int64_t JobQueue::PendingCounts::Of(Connection& db, const std::string& printer) {
    std::lock_guard lock(mutex_);
    const auto found = counts_.find(printer);
    // The right side of the assignment is evaluated first, so a count that throws leaves no zero
    // entry behind for the printer.
    return found != counts_.end() ? found->second : counts_[printer] = pendingCount(db, printer);
}

// A printer not yet counted is skipped on purpose: its first count will read the table with this
// change already in it, and starting an entry here would hold the change without the jobs before
// it.
void JobQueue::PendingCounts::Add(const std::string& printer, int64_t change) {
    std::lock_guard lock(mutex_);
    if (const auto found = counts_.find(printer); found != counts_.end()) {
        found->second += change;
    }
}

void JobQueue::PendingCounts::Forget() {
    std::lock_guard lock(mutex_);
    counts_.clear();
}

// The changes to the counts are made inside work, before the commit. When storage fails they can't
// be undone one by one, so all are dropped and the error goes on to the caller.
void JobQueue::write(const std::function<void(Connection&)>& work) {
    try {
        database_.Write(work);
    } catch (const StorageError&) {
        pending_.Forget(); // the counts may hold changes that were not committed
        throw;
    }
}

JobQueue::JobQueue(Database& database) : database_(database) {
    // The jobs still to print, indexed apart from the history, so that counting a printer's
    // queue costs its length, not the days of finished jobs kept.
    database_.Write([](Connection& db) {
        // SQLite uses a partial index when the query's condition implies the index's, so the
        // queries append the same kPending text. An index that already exists under this name is
        // kept as it is, even if kPending has since changed.
        db.Execute("CREATE INDEX IF NOT EXISTS jobs_pending ON jobs (printer, seq) WHERE " +
                   kPending);
    });
}

Enqueued JobQueue::Enqueue(const NewJob& job, std::size_t queueLimit) {
    Enqueued result;
    write([&](Connection& db) {
        // Checked before the limit, so a client repeating a request gets its first job back even
        // when the queue is full. Lookup, limit and insert share one write, so no other write
        // comes between them.
        if (const auto earlier = underKey(db, job)) {
            result.outcome =
                earlier->second ? Enqueued::Outcome::Repeated : Enqueued::Outcome::KeyReused;
            if (earlier->second) {
                result.job = *findIn(db, earlier->first, false);
            }
            return;
        }
        const int64_t ahead = pending_.Of(db, job.printer);
        // With a limit of 3, two pending jobs let this one in at position 3, and three turn it
        // away. A limit of 0 refuses every new job.
        if (ahead >= static_cast<int64_t>(queueLimit)) {
            result.outcome = Enqueued::Outcome::QueueFull;
            return;
        }
        insert(db, job, RandomHex(12), NowMs(), result.job);
        result.job.position = ahead + 1;
        pending_.Add(job.printer, 1);
    });
    return result;
}

std::optional<Job> JobQueue::Find(const std::string& id, bool content) {
    std::optional<Job> job;
    database_.Read([&](Connection& db) { job = findIn(db, id, content); });
    return job;
}

std::vector<Job> JobQueue::List(const JobFilter& filter) {
    std::vector<Job> jobs;
    database_.Read([&](Connection& db) {
        // A filter left empty binds NULL, which makes its half of the OR true and so lets every
        // row through.
        Statement& select = db.Prepare(
            "SELECT " + kColumns +
            " FROM jobs WHERE (?1 IS NULL OR token_id = ?1) AND (?2 IS NULL OR printer = ?2) "
            "AND (?3 IS NULL OR state = ?3) ORDER BY seq DESC LIMIT ?4");
        select.Bind(1, filter.tokenId)
            .Bind(2, filter.printer)
            .Bind(3, filter.state
                         ? std::optional<std::string>(std::string(StateName(*filter.state)))
                         : std::nullopt)
            .Bind(4, static_cast<int64_t>(filter.limit));
        // The rows are gathered first, so the listing has been read to its end before positionOf
        // runs further queries. Those cost one count per pending job listed; finished ones return
        // 0 without a query.
        std::vector<std::pair<Job, int64_t>> found;
        while (select.Step()) {
            found.emplace_back(jobFrom(select), select.Int(17));
        }
        for (auto& [job, seq] : found) {
            job.position = positionOf(db, job, seq);
            jobs.push_back(std::move(job));
        }
    });
    return jobs;
}

bool JobQueue::Cancel(const std::string& id) {
    bool canceled = false;
    write([&](Connection& db) {
        // State check and change are one statement, so a job can't start printing between them. No
        // row comes back for an unknown id or a job past canceling, and the result stays false.
        Statement& cancel =
            db.Prepare("UPDATE jobs SET state = 'canceled', detail = 'cancelado', updated_at = ?2 "
                       "WHERE id = ?1 AND " +
                       kCancelable + " RETURNING printer");
        if (cancel.Bind(1, id).Bind(2, NowMs()).Step()) {
            const std::string printer = cancel.Text(0);
            cancel.Run();
            // Every cancelable state is also a pending one, so a canceled job takes exactly one
            // off its printer's count.
            pending_.Add(printer, -1);
            canceled = true;
        }
    });
    return canceled;
}

// Only reads: the job is not claimed, and calling again returns the same one until its state
// changes. The caller must have Start succeed before printing, since a cancel may come in between.
std::optional<Job> JobQueue::Next(const std::string& printer) {
    std::optional<Job> job;
    database_.Read([&](Connection& db) {
        Statement& select = db.Prepare("SELECT id FROM jobs WHERE printer = ?1 AND " + kPending +
                                       " ORDER BY seq LIMIT 1");
        if (select.Bind(1, printer).Step()) {
            const std::string id = select.Text(0);
            select.Reset();
            job = findIn(db, id, true, false);
        }
    });
    return job;
}

bool JobQueue::Start(const std::string& id) {
    bool started = false;
    write([&](Connection& db) {
        // Accepts any pending state, so waiting and interrupted jobs start again by the same path,
        // each time adding an attempt. The job stays pending, so the count is left alone.
        db.Prepare("UPDATE jobs SET state = 'printing', attempts = attempts + 1, updated_at = ?2 "
                   "WHERE id = ?1 AND " +
                   kPending)
            .Bind(1, id)
            .Bind(2, NowMs())
            .Run();
        started = db.Changes() == 1;
    });
    return started;
}

// Takes the total printed so far, not an increment. Once it is above 0 the job no longer expires:
// one copy done out of three keeps it out of ExpireDue.
void JobQueue::CopyPrinted(const std::string& id, int copiesDone) {
    write([&](Connection& db) {
        db.Prepare("UPDATE jobs SET copies_done = ?2, updated_at = ?3 WHERE id = ?1")
            .Bind(1, id)
            .Bind(2, static_cast<int64_t>(copiesDone))
            .Bind(3, NowMs())
            .Run();
    });
}

void JobQueue::Settle(const std::string& id, JobState state, const std::string& detail,
                      const std::optional<std::string>& printerStatus, int copiesDone) {
    write([&](Connection& db) {
        // The kPending condition makes a second call for a finished job match nothing, so its
        // result is not overwritten and the count does not drop twice.
        Statement& settle = db.Prepare(
            "UPDATE jobs SET state = ?2, detail = ?3, printer_status = ?4, updated_at = ?5, "
            "copies_done = ?6 WHERE id = ?1 AND " +
            kPending + " RETURNING printer");
        settle.Bind(1, id)
            .Bind(2, StateName(state))
            .Bind(3, detail)
            .Bind(4, printerStatus)
            .Bind(5, NowMs())
            .Bind(6, static_cast<int64_t>(copiesDone));
        if (settle.Step()) {
            const std::string printer = settle.Text(0);
            settle.Run();
            // A waiting job keeps its place, so the count stays. Any other state is taken as
            // leaving the queue; passing one that is still pending, such as Queued, would leave
            // the count one short.
            pending_.Add(printer, state == JobState::Waiting ? 0 : -1);
        }
    });
}

std::vector<std::string> JobQueue::ExpireDue(const std::string& printer, int64_t now) {
    std::vector<std::string> expired;
    write([&](Connection& db) {
        // The select and the update share this condition within one write, so the ids returned are
        // those of the rows changed. A job without an expiry has NULL here, which compares as not
        // true, and one expiring at exactly now is due.
        const std::string due =
            " WHERE printer = ?1 AND " + kCancelable + " AND copies_done = 0 AND expires_at <= ?2";
        Statement& select = db.Prepare("SELECT id FROM jobs" + due);
        select.Bind(1, printer).Bind(2, now);
        while (select.Step()) {
            expired.push_back(select.Text(0));
        }
        db.Prepare("UPDATE jobs SET state = 'expired', detail = 'o prazo acabou antes que "
                   "imprimisse', updated_at = ?2" +
                   due)
            .Bind(1, printer)
            .Bind(2, now)
            .Run();
        pending_.Add(printer, -db.Changes());
    });
    return expired;
}

std::optional<int64_t> JobQueue::NextExpiry(const std::string& printer) {
    std::optional<int64_t> soonest;
    database_.Read([&](Connection& db) {
        // Must keep the conditions of ExpireDue, or it could report a time at which nothing would
        // expire. MIN skips NULLs and gives NULL when no job has an expiry, which comes back as
        // nothing.
        Statement& select = db.Prepare("SELECT MIN(expires_at) FROM jobs WHERE printer = ?1 AND " +
                                       kCancelable + " AND copies_done = 0");
        if (select.Bind(1, printer).Step()) {
            soonest = select.OptionalInt(0);
        }
    });
    return soonest;
}

std::vector<std::string> JobQueue::MarkInterrupted() {
    std::vector<std::string> interrupted;
    write([&](Connection& db) {
        // The ids are collected before the update, after which no row would be in state 'printing'
        // to find them by.
        Statement& select = db.Prepare("SELECT id FROM jobs WHERE state = 'printing'");
        while (select.Step()) {
            interrupted.push_back(select.Text(0));
        }
        // The interrupted flag is kept apart from the state: Start and Settle change the state
        // later and leave the flag, so the job still shows that a sending was cut short.
        db.Prepare("UPDATE jobs SET state = 'interrupted', interrupted = 1, updated_at = ?1, "
                   "detail = CASE WHEN kind IN ('drawer', 'cut') THEN "
                   "'o servico parou durante o envio; nao e repetido' ELSE "
                   "'o servico parou durante o envio; sera impresso de novo inteiro' END "
                   "WHERE state = 'printing'")
            .Bind(1, NowMs())
            .Run();
    });
    pending_.Forget(); // interrupted pulses and cuts left their queues
    return interrupted;
}

int JobQueue::Purge(int64_t before) {
    int purged = 0;
    write([&](Connection& db) {
        // The outer parentheses in kPending let NOT cover both of its halves. Pending jobs stay
        // however old they are, so the counts need no change. A purged job takes its idempotency
        // key along, and the same key then makes a new job.
        db.Prepare("DELETE FROM jobs WHERE updated_at < ?1 AND NOT " + kPending)
            .Bind(1, before)
            .Run();
        purged = db.Changes();
    });
    return purged;
}

} // namespace vaskor::service
