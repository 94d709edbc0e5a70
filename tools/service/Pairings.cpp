// SPDX-License-Identifier: MIT
#include "tools/service/Pairings.h"

#include "tools/service/Job.h"
#include "tools/service/Secrets.h"

namespace vaskor::service {

namespace {

// Keeps the pairing of a web page with the service, from its request to its token. Ask stores a
// pending row with a code, Approve or Refuse settles it through decide, and Poll tells the page
// the outcome, exchanging an approved row for a token and marking it delivered. The rows are the
// only state the methods share. Those that write call expireOld first in the same Write, so no
// decision rests on a pairing whose time is over.
const std::string kColumns = "id, code, origin, name, state, scopes, created_at, expires_at";

// Reads by position, so it must follow the order of kColumns: 6 is created_at and 7 is expires_at.
Pairing pairingFrom(const Statement& row) {
    return {row.Text(0), row.Text(1), row.Text(2),
            row.Text(3), row.Text(4), Scopes::Parse(row.Text(5)).Value(),
            row.Int(6),  row.Int(7)};
}

// Refused and delivered rows keep their state until the deletion. A pairing whose time is exactly
// now is expired, which agrees with the "expires_at > ?1" in Pending.
void expireOld(Connection& db, int64_t now) {
    db.Prepare("UPDATE pairings SET state = 'expired' WHERE state IN ('pending', 'approved') "
               "AND expires_at <= ?1")
        .Bind(1, now)
        .Run();
    // Forgotten a day after: nothing asks for them any more.
    db.Prepare("DELETE FROM pairings WHERE expires_at <= ?1").Bind(1, now - 24 * 3600 * 1000).Run();
}

// Without an origin ?1 is NULL and the condition lets every pending row count; with one, only that
// origin's.
int64_t pendingCount(Connection& db, const std::optional<std::string>& origin) {
    Statement& count = db.Prepare(
        "SELECT COUNT(*) FROM pairings WHERE state = 'pending' AND (?1 IS NULL OR origin = ?1)");
    count.Bind(1, origin).Step();
    const int64_t pending = count.Int(0);
    // Reset comes after the count is read, as the row is gone once the statement is reset.
    count.Reset();
    return pending;
}

// A code no pending pairing has, so that the operator's digits name one.
std::string freeCode(Connection& db) {
    // Draws again until a code is free. Ask has checked kPendingInAll by then, which bounds how
    // many codes can be taken, and expired pairings no longer hold theirs.
    for (;;) {
        std::string code = RandomDigits(6);
        if (!db.Prepare("SELECT 1 FROM pairings WHERE state = 'pending' AND code = ?1")
                 .Bind(1, code)
                 .Step()) {
            return code;
        }
    }
}

} // namespace

// Returns nullopt when the origin or the service as a whole has too many pending pairings. Old
// ones are expired before the counting, so they take up no place.
std::optional<Pairing> Pairings::Ask(const std::string& origin, const std::string& name) {
    std::optional<Pairing> made;
    database_.Write([&](Connection& db) {
        const int64_t now = NowMs();
        expireOld(db, now);
        if (pendingCount(db, origin) >= kPendingPerOrigin ||
            pendingCount(db, std::nullopt) >= kPendingInAll) {
            return;
        }
        const int64_t lifetime = std::chrono::milliseconds(kLifetime).count();
        Pairing pairing{RandomHex(16), freeCode(db), origin, name,
                        "pending",     {},           now,    now + lifetime};
        db.Prepare("INSERT INTO pairings (id, code, origin, name, state, created_at, expires_at) "
                   "VALUES (?1, ?2, ?3, ?4, 'pending', ?5, ?6)")
            .Bind(1, pairing.id)
            .Bind(2, pairing.code)
            .Bind(3, origin)
            .Bind(4, name)
            .Bind(5, now)
            .Bind(6, pairing.expiresAt)
            .Run();
        // Set only after the insert has run, so a returned pairing is one that was stored.
        made = pairing;
    });
    return made;
}

PairingPoll Pairings::Poll(const std::string& id, const std::string& origin) {
    PairingPoll poll;
    database_.Write([&](Connection& db) {
        const int64_t now = NowMs();
        expireOld(db, now);
        Statement& select = db.Prepare("SELECT " + kColumns + " FROM pairings WHERE id = ?1");
        if (!select.Bind(1, id).Step()) {
            return;
        }
        const Pairing pairing = pairingFrom(select);
        select.Reset();
        if (pairing.origin != origin) {
            return; // Unknown: another page learns nothing of it
        }
        if (pairing.state == "pending") {
            poll.outcome = PairingPoll::Outcome::Pending;
            // Rounded up to whole seconds: 1500 ms left gives 2 and 1 ms gives 1. It is never 0
            // here, since expireOld has already taken out those with no time left.
            poll.expiresIn = (pairing.expiresAt - now + 999) / 1000;
        } else if (pairing.state == "refused") {
            poll.outcome = PairingPoll::Outcome::Refused;
        } else if (pairing.state == "approved") {
            poll.outcome = PairingPoll::Outcome::Token;
            // The token is added on the same connection and in the same Write as the change to
            // delivered. A later poll then finds delivered and gets Gone, so a pairing yields one
            // token.
            poll.token = TokenStore::AddIn(db, pairing.name, pairing.origin, pairing.scopes, false);
            db.Prepare("UPDATE pairings SET state = 'delivered' WHERE id = ?1").Bind(1, id).Run();
        } else {
            poll.outcome = PairingPoll::Outcome::Gone;
        }
    });
    return poll;
}

// Only a pending row matches, so a second decision on the same pairing changes nothing and returns
// false, as does an unknown or expired code. freeCode keeps pending codes distinct, so a code
// picks one row.
bool Pairings::decide(const std::string& codeOrId, const std::string& state, Scopes scopes) {
    bool decided = false;
    database_.Write([&](Connection& db) {
        expireOld(db, NowMs());
        db.Prepare("UPDATE pairings SET state = ?2, scopes = ?3 "
                   "WHERE state = 'pending' AND (code = ?1 OR id = ?1)")
            .Bind(1, codeOrId)
            .Bind(2, state)
            .Bind(3, scopes.Text())
            .Run();
        decided = db.Changes() == 1;
    });
    return decided;
}

bool Pairings::Approve(const std::string& codeOrId, Scopes scopes) {
    return decide(codeOrId, "approved", scopes);
}

bool Pairings::Refuse(const std::string& codeOrId) {
    return decide(codeOrId, "refused", {});
}

// Only reads, so it cannot expire old rows; the condition on expires_at leaves out those still
// marked pending past their time.
std::vector<Pairing> Pairings::Pending() {
    std::vector<Pairing> pending;
    const int64_t now = NowMs();
    database_.Read([&](Connection& db) {
        Statement& select = db.Prepare("SELECT " + kColumns +
                                       " FROM pairings WHERE state = 'pending' AND expires_at > ?1 "
                                       "ORDER BY created_at");
        select.Bind(1, now);
        while (select.Step()) {
            pending.push_back(pairingFrom(select));
        }
    });
    return pending;
}

} // namespace vaskor::service
