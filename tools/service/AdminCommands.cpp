// SPDX-License-Identifier: MIT
#include "tools/service/AdminCommands.h"

#include "tools/service/Dashboard.h"
#include "tools/service/Job.h"
#include "tools/service/Pairings.h"
#include "tools/service/ServiceSettings.h"
#include "tools/service/TokenStore.h"

#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sys/stat.h>

namespace vaskor::service {

namespace {

// Runs one administrator's command against the service's database and returns its exit status.
// RunAdminCommand finds the command in a table, checks the number of operands, makes sure the
// database exists, opens it and passes everything to the command's function in a Context. The
// functions work through TokenStore and Pairings, and those about origins also read the settings
// file. Results go to out and complaints to err, so a script can read one without the other.
enum Status { kDone = 0, kNotFound = 1, kUsage = 2 };

// Holds only references, so it must not outlive the call to RunAdminCommand that builds it.
struct Context {
    const Options& options;
    Database& database;
    std::ostream& out;
    std::ostream& err;
    const std::vector<std::string>& words; // after the command's two words
};

int usage(std::ostream& err, const std::string& message) {
    err << "vaskor-service: " << message << "\nTry 'vaskor-service --help' for more information.\n";
    return kUsage;
}

// Without --escopos the page scopes apply, to a program's token as well as to a pairing. A list
// that does not parse comes back as a failure, not as the default.
Result<Scopes> scopesOf(const Options& options) {
    return options.scopes ? Scopes::Parse(*options.scopes) : Result<Scopes>(kPageScopes);
}

int tokenAdd(Context& c) {
    const Result<Scopes> scopes = scopesOf(c.options);
    // Two refusals share this branch: a list that did not parse brings its own reason, and one
    // that parsed to no scope at all gets the fixed message. The order of the test matters, as
    // scopes-> may be used only on success.
    if (!scopes || scopes->Empty()) {
        return usage(c.err, scopes ? "--escopos names no scope" : scopes.Reason());
    }
    TokenStore tokens(c.database);
    // Looks among programs' tokens before adding, so that one name does not come to stand for two
    // programs.
    if (tokens.ProgramNamed(c.words[0])) {
        c.err << "vaskor-service: a program's token named " << c.words[0]
              << " exists already; remove it first\n";
        return kUsage;
    }
    // The empty origin is what marks the token as a program's: the list shows it as "(program)",
    // and Access refuses it to a page.
    const IssuedToken issued = tokens.Add(c.words[0], "", scopes.Value());
    // The token goes alone to out, so a script can capture it with nothing to cut away; the
    // explanation goes to err.
    c.out << issued.token << '\n';
    c.err << "vaskor-service: token for " << c.words[0] << " (" << scopes->Text()
          << "): shown this once, the service keeps only its hash\n";
    return kDone;
}

int tokenList(Context& c) {
    // std::left stays in force for the rows below, whereas setw holds for one item only and is
    // repeated for each column.
    c.out << std::left << std::setw(6) << "ID" << std::setw(24) << "NAME" << std::setw(36)
          << "ORIGIN" << std::setw(30) << "SCOPES"
          << "CREATED\n";
    for (const TokenInfo& token : TokenStore(c.database).List()) {
        // A listed token shows "[Origens]" instead of its stored scopes, because Access takes its
        // scopes from the settings at each use.
        c.out << std::setw(6) << token.id << std::setw(24) << token.name << std::setw(36)
              << (token.origin.empty() ? "(program)" : token.origin) << std::setw(30)
              << (token.listed ? "[Origens]" : token.scopes.Text()) << Rfc3339(token.createdAt)
              << '\n';
    }
    return kDone;
}

int tokenRemove(Context& c) {
    // A name may cover several tokens, and all that RemoveNamed finds go in one call; the count
    // tells how many.
    const int removed = TokenStore(c.database).RemoveNamed(c.words[0]);
    if (removed == 0) {
        c.err << "vaskor-service: no token is named " << c.words[0] << '\n';
        return kNotFound;
    }
    c.out << "removed " << removed << " token" << (removed == 1 ? "" : "s") << " named "
          << c.words[0] << '\n';
    return kDone;
}

int pairingList(Context& c) {
    c.out << std::left << std::setw(8) << "CODE" << std::setw(40) << "ORIGIN" << std::setw(30)
          << "NAME"
          << "EXPIRES\n";
    for (const Pairing& pairing : Pairings(c.database).Pending()) {
        c.out << std::setw(8) << pairing.code << std::setw(40) << pairing.origin << std::setw(30)
              << pairing.name << Rfc3339(pairing.expiresAt) << '\n';
    }
    return kDone;
}

int pairingApprove(Context& c) {
    const Result<Scopes> scopes = scopesOf(c.options);
    if (!scopes || scopes->Empty()) {
        return usage(c.err, scopes ? "--escopos names no scope" : scopes.Reason());
    }
    // False means that no pairing was approved under this code, which ends in status 1. The token
    // itself is not printed here, since the page collects it.
    if (!Pairings(c.database).Approve(c.words[0], scopes.Value())) {
        c.err << "vaskor-service: no pairing waits with code " << c.words[0] << '\n';
        return kNotFound;
    }
    c.out << "approved (" << scopes->Text() << "): the page gets its token when it asks next\n";
    return kDone;
}

int pairingRefuse(Context& c) {
    if (!Pairings(c.database).Refuse(c.words[0])) {
        c.err << "vaskor-service: no pairing waits with code " << c.words[0] << '\n';
        return kNotFound;
    }
    c.out << "refused\n";
    return kDone;
}

int originsList(Context& c) {
    // Read from the file at this moment, so the list shows edits that a running service may not
    // have taken up yet.
    const ServiceSettings settings = ReadServiceSettings(SettingsPath(c.options));
    std::map<std::string, int> paired;
    for (const TokenInfo& token : TokenStore(c.database).List()) {
        // Programs' tokens have no origin and are left out of the count.
        if (!token.origin.empty()) {
            ++paired[token.origin];
        }
    }
    c.out << std::left << std::setw(44) << "ORIGIN" << std::setw(12) << "FROM" << std::setw(30)
          << "SCOPES"
          << "TOKENS\n";
    // The set merges both sources and sorts them: an origin that is listed and also holds two
    // tokens gets one row, marked "[Origens]", with 2 in the last column.
    std::set<std::string> origins;
    for (const auto& [origin, scopes] : settings.origins) {
        origins.insert(origin);
    }
    for (const auto& [origin, count] : paired) {
        origins.insert(origin);
    }
    for (const std::string& origin : origins) {
        const auto listed = settings.origins.find(origin);
        // paired[origin] adds a zero for a listed origin that holds no token, which prints as 0.
        // The loop runs over origins, so adding to paired does not disturb it.
        c.out << std::setw(44) << origin << std::setw(12)
              << (listed != settings.origins.end() ? "[Origens]" : "paired") << std::setw(30)
              << (listed != settings.origins.end() ? listed->second.Text() : "") << paired[origin]
              << '\n';
    }
    return kDone;
}

int originsRemove(Context& c) {
    // Brings the operand to the normal form, so that it can equal the stored origins; text that
    // cannot be normalized is looked up as typed.
    const std::string origin = NormalizeOrigin(c.words[0]).value_or(c.words[0]);
    const int removed = TokenStore(c.database).RemoveOrigin(origin);
    c.out << "removed " << removed << " token" << (removed == 1 ? "" : "s") << " of " << origin
          << '\n';
    const ServiceSettings settings = ReadServiceSettings(SettingsPath(c.options));
    // Removing tokens does not touch the settings file, so a listed origin would soon be back; the
    // message says so.
    if (settings.origins.contains(origin)) {
        c.out << "it is still listed in [Origens] of " << SettingsPath(c.options)
              << ": its pages pair at once until that line goes\n";
    }
    // Either trace of the origin counts as found: with 0 tokens removed but the origin still
    // listed, the status is 0. It is 1 only when both are absent.
    return removed > 0 || settings.origins.contains(origin) ? kDone : kNotFound;
}

// One row of the command table. The operands counted are those after the command's own one or two
// words.
struct Command {
    const char* first;
    const char* second; // nothing for a command of one word
    std::size_t operands;
    int (*run)(Context&);
};

constexpr Command kCommands[] = {
    {"token", "add", 1, tokenAdd},
    {"token", "list", 0, tokenList},
    {"token", "remove", 1, tokenRemove},
    {"pairing", "list", 0, pairingList},
    {"pairing", "approve", 1, pairingApprove},
    {"pairing", "refuse", 1, pairingRefuse},
    {"origins", "list", 0, originsList},
    {"origins", "remove", 1, originsRemove},
    {"dashboard", nullptr, 0,
     [](Context& c) { return OpenDashboard(c.options, c.database, c.out, c.err); }},
};

// The commands never make the database: a file of root's where the service's own should be
// would lock the service out. SQLite gives the files it makes beside it, run by root, the
// database's owner.
Result<> existing(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return Refused("estado", "no queue at " + path +
                                     ": start the service once first (systemctl start "
                                     "vaskor-service), or name its state folder with --state");
    }
    return Done{};
}

} // namespace

std::string DatabasePath(const std::string& stateFolder) {
    return stateFolder + "/queue.sqlite3";
}

int RunAdminCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& words = options.command;
    for (const Command& command : kCommands) {
        // For "token add NAME" named is 2 and one operand is due, so exactly 3 words pass the
        // count below.
        const std::size_t named = command.second ? 2 : 1;
        // The size is tested first, so words[0] and words[1] are read only when they exist.
        if (words.size() < named || words[0] != command.first ||
            (command.second && words[1] != command.second)) {
            continue;
        }
        // Checked before the database is looked for, so bad usage is reported even where the
        // service never ran. The functions rely on this count when they read words[0] unchecked.
        if (words.size() != named + command.operands) {
            return usage(err, std::string(command.first) +
                                  (command.second ? std::string(" ") + command.second : "") +
                                  " takes " + (command.operands ? "one operand" : "no operand"));
        }
        const std::string path = DatabasePath(StateFolder(options));
        // Must come before the Database is opened, so that a missing file ends in a message and
        // not in an attempt to open it.
        if (const Result<> found = existing(path); !found) {
            err << "vaskor-service: " << found.Reason() << '\n';
            return kNotFound;
        }
        Database database(path);
        // The Context refers to this vector, which therefore has to live until the command
        // returns.
        const std::vector<std::string> operands(words.begin() + std::ptrdiff_t(named), words.end());
        Context context{options, database, out, err, operands};
        return command.run(context);
    }
    // Half a command also ends here: "token" alone matches no row and is reported as unknown.
    return usage(err,
                 "unknown command '" + words[0] + (words.size() > 1 ? " " + words[1] : "") + "'");
}

} // namespace vaskor::service
