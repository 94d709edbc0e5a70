// SPDX-License-Identifier: MIT
#include "LibraryGateway.h"

#include "FiscalPrinting.h"
#include "PrintableImage.h"
#include "PrinterSession.h"

namespace vaskor::service {

namespace {

using Settings = std::shared_ptr<const LibrarySettings>;

std::optional<int32_t> tableNumber(int codePage) {
    switch (codePage) {
    case 437:
        return 0;
    case 850:
        return 2;
    case 860:
        return 3;
    default:
        return std::nullopt;
    }
}

std::optional<bool> reading(PrinterSession& session, StatusQuery query, int32_t trueState) {
    const Result<StatusAnswer> answer = session.QueryStatus(query);
    return answer ? std::optional<bool>(answer->status == trueState) : std::nullopt;
}

// A port that cannot answer (a file; a printer whose profile says it does not) is taken to be
// there and ready: the job goes as the library would send it.
PrinterStatus statusOf(PrinterSession& session, const LibrarySettings& settings, bool whole) {
    PrinterStatus status;
    if (!settings.port) {
        status.detail = settings.port.Reason();
        return status;
    }
    if (settings.port->kind == PortTarget::Kind::File ||
        (settings.printer && !settings.printer->answersStatus)) {
        status.reachable = true;
        status.detail = "a porta nao informa o estado da impressora";
        return status;
    }
    const Result<StatusAnswer> online = session.QueryStatus(StatusQuery::OnLine);
    if (!online) {
        status.detail = online.Reason();
        return status;
    }
    status.reachable = true;
    status.online = online->status == 1;
    status.paperEnd = reading(session, StatusQuery::PaperEnd, 2);
    status.detail = *status.online ? "Impressora on line" : "Impressora off line";
    if (status.paperEnd == true) {
        status.detail = "Fim de papel";
    }
    if (whole) {
        status.paperLow = reading(session, StatusQuery::PaperLow, 2);
        status.drawerOpen = reading(session, StatusQuery::Drawer, 2);
    }
    return status;
}

std::string notReadyDetail(const PrinterStatus& status) {
    if (!status.reachable) {
        return status.detail;
    }
    return status.online == false ? "impressora off line; o trabalho espera que volte"
                                  : "impressora sem papel; o trabalho espera que o ponham";
}

fiscal::Accepted acceptedBy(JobKind kind) {
    // As the entry points take them: the SAT ones print an NFC-e's DANFE too.
    return kind == JobKind::Nfce ? fiscal::Accepted::Nfce : fiscal::Accepted::SatOrNfce;
}

receipt::ReceiptKind receiptKind(const JobContent& job) {
    return job.summary ? receipt::ReceiptKind::Summary : receipt::ReceiptKind::Complete;
}

Result<std::string> pictureCommands(const LibrarySettings& settings, const std::string& bytes) {
    if (!settings.printer) {
        return settings.printer.Error();
    }
    const Result<images::PrintableImage> image = images::MakePrintableImage(
        bytes, "imagem", {0, settings.paper.Dots(), settings.printer->image});
    if (!image) {
        return image.Error();
    }
    return image->commands;
}

// The text as a line: the printer prints a line once it ends.
std::string asLine(std::string text) {
    if (!text.ends_with('\n')) {
        text += "\r\n";
    }
    return text;
}

Result<> usableProfile(const LibrarySettings& settings) {
    if (!settings.printer) {
        return settings.printer.Error();
    }
    return Done{};
}

Result<> checkText(const JobContent& job, const LibrarySettings& settings) {
    if (!tableNumber(job.format.table)) {
        return Refused("tabela " + std::to_string(job.format.table) +
                       " invalida; use 437, 850 ou 860");
    }
    if (job.data.find('\0') != std::string::npos) {
        return Refused("o texto contem um byte NUL, que texto nao imprime; use raw");
    }
    return usableProfile(settings);
}

Result<> checkJob(PrinterSession& session, const LibrarySettings& settings, const JobContent& job) {
    switch (job.kind) {
    case JobKind::ReceiptLine:
        return Refused("ReceiptLine ainda nao e aceito por esta versao");
    case JobKind::Nfce:
    case JobKind::Sat: {
        const Result<std::string> commands =
            fiscal::FiscalTextCommands(session, job.data, receiptKind(job), acceptedBy(job.kind));
        return commands ? Result<>(Done{}) : Result<>(commands.Error());
    }
    case JobKind::Text:
        return checkText(job, settings);
    case JobKind::Image: {
        const Result<std::string> commands = pictureCommands(settings, job.data);
        return commands ? Result<>(Done{}) : Result<>(commands.Error());
    }
    case JobKind::Raw:
        return job.data.empty() ? Result<>(Refused("os dados estao vazios: nada a enviar"))
                                : usableProfile(settings);
    case JobKind::Drawer:
    case JobKind::Cut:
        return usableProfile(settings);
    }
    return Refused("tipo de trabalho desconhecido");
}

Result<std::string> send(PrinterSession& session, const LibrarySettings& settings,
                         const JobContent& job) {
    switch (job.kind) {
    case JobKind::ReceiptLine:
        return Refused("ReceiptLine ainda nao e aceito por esta versao");
    case JobKind::Nfce:
    case JobKind::Sat:
        return fiscal::PrintFiscalText(session, job.data, receiptKind(job), acceptedBy(job.kind));
    case JobKind::Text:
        return session.SendFormatted(asLine(job.data), *tableNumber(job.format.table),
                                     job.format.underline, job.format.expanded, job.format.bold);
    case JobKind::Image: {
        const Result<std::string> commands = pictureCommands(settings, job.data);
        return commands ? session.SendBytes(commands.Value(), "Imagem") : commands;
    }
    case JobKind::Raw:
        return session.SendBytes(job.data, "Dados brutos");
    case JobKind::Drawer:
        return session.OpenDrawer();
    case JobKind::Cut:
        return session.Cut(job.partial ? 0 : 1);
    }
    return Refused("tipo de trabalho desconhecido");
}

} // namespace

struct LibraryGateway::Printer {
    Printer(const std::string& iniPath, const std::string& name)
        : session(
              [iniPath, name] {
                  return std::make_shared<const LibrarySettings>(
                      ReadLibrarySettings(iniPath, name));
              },
              &OpenPort) {}

    std::mutex mutex; // a job, with the status before and after it, is one whole
    PrinterSession session;
};

LibraryGateway::LibraryGateway(std::string iniPath) : iniPath_(std::move(iniPath)) {}

LibraryGateway::~LibraryGateway() = default;

LibraryGateway::Printer& LibraryGateway::printer(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<Printer>& printer = printers_[name];
    if (!printer) {
        printer = std::make_unique<Printer>(iniPath_, name);
    }
    return *printer;
}

std::optional<PrinterInfo> LibraryGateway::Describe(const std::string& name) {
    const Settings settings = printer(name).session.Settings();
    return PrinterInfo{name, settings->printer ? settings->printer->name : std::string(),
                       settings->paper.Columns(), settings->paper.Dots()};
}

PrinterStatus LibraryGateway::Status(const std::string& name) {
    Printer& one = printer(name);
    std::lock_guard lock(one.mutex);
    return statusOf(one.session, *one.session.Settings(), true);
}

std::optional<std::string> LibraryGateway::Check(const std::string& name, const JobContent& job) {
    Printer& one = printer(name);
    const Result<> checked = checkJob(one.session, *one.session.Settings(), job);
    return checked ? std::nullopt : std::optional<std::string>(checked.Reason());
}

DeliveryOutcome LibraryGateway::Deliver(const std::string& name, const JobContent& job) {
    Printer& one = printer(name);
    std::lock_guard lock(one.mutex);
    const Settings settings = one.session.Settings();
    const PrinterStatus before = statusOf(one.session, *settings, false);
    if (!before.Ready()) {
        return {DeliveryOutcome::Kind::NotReady, notReadyDetail(before), before};
    }
    const Result<std::string> sent = send(one.session, *settings, job);
    const PrinterStatus after = statusOf(one.session, *settings, true);
    if (!sent) {
        const bool refused = sent.Error().kind == Failure::Kind::Refused;
        return {refused ? DeliveryOutcome::Kind::Refused : DeliveryOutcome::Kind::NotReady,
                sent.Reason(), after};
    }
    std::string detail = sent.Value();
    if (after.paperEnd == true) {
        detail += "; a impressora informa fim de papel: o trabalho espera nela ate que o ponham";
    }
    return {DeliveryOutcome::Kind::Printed, detail, after};
}

} // namespace vaskor::service
