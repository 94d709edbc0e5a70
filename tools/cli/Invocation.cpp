// SPDX-License-Identifier: MIT
#include "Invocation.h"

#include "FileRewrite.h"
#include "PaperPreview.h"
#include "PortSchemes.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace vaskor::cli {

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

namespace {

// A port that keeps what it is sent, for --png: the printer never sees it.
class CapturingPort : public Transport {
  public:
    explicit CapturingPort(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
    Result<> Write(std::string_view bytes) override {
        bytes_->append(bytes);
        return Done{};
    }

  private:
    std::shared_ptr<std::string> bytes_;
};

PortOpener openerFor(const ParsedArguments& arguments,
                     const std::shared_ptr<std::string>& captured) {
    if (!arguments.Has("png")) {
        return &OpenPort;
    }
    return [captured](const PortTarget&, const PortOptions&) -> OpenedPort {
        return std::unique_ptr<Transport>(std::make_unique<CapturingPort>(captured));
    };
}

} // namespace

int UsageError(std::ostream& err, const std::string& message, const std::string& command) {
    err << "vaskor: " << message << "\nTry 'vaskor " << (command.empty() ? "" : command + " ")
        << "--help' for more information.\n";
    return kRefused;
}

Invocation::Invocation(std::string command, ParsedArguments arguments, ChosenSettings chosen,
                       Streams streams)
    : command_(std::move(command)), arguments_(std::move(arguments)), chosen_(std::move(chosen)),
      streams_(streams), captured_(std::make_shared<std::string>()),
      session_([settings = chosen_.settings] { return settings; },
               openerFor(arguments_, captured_)) {}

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
    if (status != kDone || !paperOut) {
        return status;
    }
    streams_.err << "vaskor: the printer reports paper end: the job waits in it until paper is "
                    "loaded (do not send it again)\n";
    return kWaitsForPaper;
}

int Invocation::drawPaper() {
    const std::string path = *arguments_.Value("png");
    const LibrarySettings& settings = Settings();
    const std::string png = vp::PreviewPng(*captured_, settings.paper.Dots(),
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

int Invocation::Fail(const Failure& failure) {
    streams_.err << "vaskor: " << failure.WholeReason() << '\n';
    return ExitStatusOf(failure);
}

int Invocation::Usage(const std::string& message) {
    return UsageError(streams_.err, message, command_);
}

} // namespace vaskor::cli
