// SPDX-License-Identifier: MIT
#include "tools/cli/Invocation.h"

#include "framework/ports/PortSchemes.h"
#include "support/FileRewrite.h"
#include "tools/virtual-printer/paper/PaperPreview.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace vaskor::cli {

// Turns the outcome of a command into text on standard error and an exit status. The constructor
// chooses once, by --png, whether the session writes to paper_ or to a real port; a successful
// Report later draws what paper_ collected. ReportJob builds on Report and is told the paper state
// by its caller, which PaperIsOut can supply.
int ExitStatusOf(const Failure& failure) {
    switch (failure.cause) {
    case Cause::DataRefused:
        return kRefused;
    case Cause::SettingsWrong:
        return kSettingsWrong;
    case Cause::PortUnreachable:
    case Cause::PrinterNotReady:
    case Cause::PrinterBusy:
        break;
    }
    return kNotReady;
}

int UsageError(std::ostream& err, const std::string& message, const std::string& command) {
    // With command "ports" the hint is 'vaskor ports --help'; with none it is 'vaskor --help'.
    err << "vaskor: " << message << "\nTry 'vaskor " << (command.empty() ? "" : command + " ")
        << "--help' for more information.\n";
    return kRefused;
}

// Members are initialized in the order the class declares them, so session_ must stay after
// arguments_, chosen_ and paper_, which its initializers read. The lambda keeps its own shared
// pointer to the settings.
Invocation::Invocation(std::string command, ParsedArguments arguments, ChosenSettings chosen,
                       Streams streams)
    : command_(std::move(command)), arguments_(std::move(arguments)), chosen_(std::move(chosen)),
      streams_(streams), session_([settings = chosen_.settings] { return settings; },
                                  arguments_.Has("png") ? paper_.Opener() : PortOpener(&OpenPort)) {
}

// Failure is tested first, so a failed job draws no paper and --quiet cannot hide its reason.
int Invocation::Report(const Result<ReplyText>& reply) {
    if (!reply) {
        return Report(reply.Error());
    }
    if (arguments_.Has("png")) {
        return drawPaper();
    }
    if (!arguments_.Has("quiet")) {
        streams_.err << reply->Text() << '\n';
    }
    return kDone;
}

int Invocation::Report(const Failure& failure) {
    streams_.err << failure.Text() << '\n';
    return ExitStatusOf(failure);
}

// False also covers not knowing: an unusable port, one that never answers, or a failed query. Only
// status 2 counts as paper end.
bool Invocation::PaperIsOut() {
    const Result<PortTarget>& port = Settings().port;
    if (arguments_.Has("png") || !port || SchemeOf(port.Value()).answers == PortAnswers::Never) {
        return false;
    }
    const Result<StatusAnswer> paper = session_.QueryStatus(StatusQuery::PaperEnd);
    return paper && paper->status == 2;
}

int Invocation::ReportJob(const Result<ReplyText>& reply, bool paperOut) {
    const int status = Report(reply);
    // A failure keeps its own status; paper end only changes the status of a job that succeeded.
    if (status != kDone || !paperOut) {
        return status;
    }
    streams_.err << "vaskor: the printer reports paper end: the job waits in it until paper is "
                    "loaded (do not send it again)\n";
    return kWaitsForPaper;
}

int Invocation::drawPaper() {
    // Report calls this only when --png is present, which the dereference relies on.
    const std::string path = *arguments_.Value("png");
    const LibrarySettings& settings = Settings();
    const std::string png = vp::PreviewPng(paper_.Written(), settings.paper.Dots(),
                                           settings.printer ? settings.printer->name : "");
    if (!RewriteFile(path, png)) {
        return Fail(Refused("vaskor.saida", "cannot write " + path + ": " + std::strerror(errno)));
    }
    if (!arguments_.Has("quiet")) {
        streams_.err << "vaskor: the paper is drawn in " << path
                     << ", as the virtual printer draws it; nothing was sent to the printer\n";
    }
    return kDone;
}

// Same exit statuses as Report, but with the tool's prefix and the whole reason.
int Invocation::Fail(const Failure& failure) {
    streams_.err << "vaskor: " << failure.WholeReason() << '\n';
    return ExitStatusOf(failure);
}

int Invocation::Usage(const std::string& message) {
    return UsageError(streams_.err, message, command_);
}

} // namespace vaskor::cli
