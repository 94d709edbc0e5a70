// SPDX-License-Identifier: MIT
#pragma once
// What a command runs with: its arguments, the settings and a printer session over them,
// and the terminal's streams; and how it ends: the exit status and what is said on the way.
// With --png, the session's port keeps what it is sent, and a job that went well is drawn
// as the paper the printer would print, into that PNG file: nothing reaches the printer.

#include "framework/ports/MemoryPrinter.h"
#include "framework/session/PrinterSession.h"
#include "framework/settings/PrinterChoice.h"
#include "tools/cli/Arguments.h"

#include <iosfwd>
#include <string>

namespace vaskor::cli {

enum ExitStatus : int {
    kDone = 0,
    kNotReady = 1,      // the printer could not be reached, or is not ready
    kRefused = 2,       // bad usage, or data the library refused (nothing was sent)
    kWaitsForPaper = 3, // sent, but the printer reported paper end: it holds the job
    kSettingsWrong = 4, // the settings file names what cannot be used (nothing was sent)
};

int ExitStatusOf(const Failure& failure);

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// How bad usage is told: the problem, then where to read about it.
int UsageError(std::ostream& err, const std::string& message, const std::string& command = "");

class Invocation {
  public:
    Invocation(std::string command, ParsedArguments arguments, ChosenSettings chosen,
               Streams streams);

    const ParsedArguments& Arguments() const { return arguments_; }
    const ChosenSettings& Chosen() const { return chosen_; }
    const LibrarySettings& Settings() const { return *chosen_.settings; }
    PrinterSession& Session() { return session_; }
    std::istream& In() { return streams_.in; }
    std::ostream& Out() { return streams_.out; }

    // The library's reply on standard error, a success's only without --quiet, a failure's
    // whole; the exit status that goes with it. With --png, a success draws the paper.
    int Report(const Result<ReplyText>& reply);
    int Report(const Failure& failure);
    // Whether the printer reports paper end, where its port answers; a port that gives no
    // status (a file, a printer without a way back) is taken to have paper.
    bool PaperIsOut();
    // A job's reply, and when it went to a printer out of paper, that it waits there.
    int ReportJob(const Result<ReplyText>& reply, bool paperOut);
    // A failure of the tool's own (a file it cannot read): "vaskor: ...".
    int Fail(const Failure& failure);
    int Usage(const std::string& message);

  private:
    int drawPaper();

    std::string command_;
    ParsedArguments arguments_;
    ChosenSettings chosen_;
    Streams streams_;
    MemoryPrinter paper_; // what the session sent, with --png
    PrinterSession session_;
};

} // namespace vaskor::cli
