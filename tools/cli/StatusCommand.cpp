// SPDX-License-Identifier: MIT
// status: the four readings of the printer, for a person or a script deciding whether the
// till can open.

#include "tools/cli/Commands.h"
#include "tools/cli/JsonOutput.h"

#include <array>
#include <iomanip>
#include <optional>
#include <ostream>

namespace vaskor::cli {

namespace {

struct Reading {
    StatusQuery query;
    std::string_view key;   // the JSON member
    std::string_view label; // the table's row
    int32_t trueState;      // the library's status (1 or 2) that makes the reading true
};

constexpr std::array<Reading, 4> kReadings{{
    {StatusQuery::OnLine, "online", "on line", 1},
    {StatusQuery::PaperEnd, "paper_end", "paper end", 2},
    {StatusQuery::PaperLow, "paper_near_end", "paper near end", 2},
    {StatusQuery::Drawer, "drawer_open", "drawer open", 2},
}};

struct Answers {
    std::array<std::optional<bool>, kReadings.size()> values;
    std::array<std::string, kReadings.size()> texts;
    std::optional<Failure> error;

    bool Ready() const { return values[0] == true && values[1] == false; }
};

// A port that does not answer one question answers none: the rest are not asked, so a dead
// printer costs one wait, not four.
Answers askAll(PrinterSession& session) {
    Answers answers;
    for (std::size_t i = 0; i < kReadings.size() && !answers.error; ++i) {
        const Result<StatusAnswer> answer = session.QueryStatus(kReadings[i].query);
        if (answer) {
            answers.values[i] = answer->status == kReadings[i].trueState;
            answers.texts[i] = answer->text;
        } else {
            answers.error = answer.Error();
        }
    }
    return answers;
}

void writeJson(std::ostream& out, const std::string& port, const Answers& answers) {
    JsonValue json = {{"port", JsonText(port)}, {"ready", answers.Ready()}};
    for (std::size_t i = 0; i < kReadings.size(); ++i) {
        json[std::string(kReadings[i].key)] = JsonFlag(answers.values[i]);
    }
    json["error"] =
        JsonOptionalText(answers.error ? std::optional(answers.error->Text()) : std::nullopt);
    out << Dump(json) << '\n';
}

void writeTable(std::ostream& out, const Answers& answers) {
    for (std::size_t i = 0; i < kReadings.size() && answers.values[i]; ++i) {
        out << std::left << std::setw(16) << kReadings[i].label << std::setw(5)
            << (*answers.values[i] ? "yes" : "no") << answers.texts[i] << '\n';
    }
}

} // namespace

int RunStatus(Invocation& run) {
    const Answers answers = askAll(run.Session());
    if (answers.error) {
        run.Report(*answers.error);
    }
    if (run.Arguments().Has("json")) {
        writeJson(run.Out(), run.Settings().PortLabel(), answers);
    } else {
        writeTable(run.Out(), answers);
    }
    return answers.Ready() ? kDone : kNotReady;
}

} // namespace vaskor::cli
