// SPDX-License-Identifier: MIT
#include "tools/service/LibraryGateway.h"

#include "framework/images/PrintableImage.h"
#include "framework/ports/MemoryPrinter.h"
#include "framework/ports/PortSchemes.h"
#include "framework/receiptline/ReceiptLineLayout.h"
#include "framework/session/FiscalPrinting.h"
#include "framework/session/PrinterSession.h"
#include "framework/session/ReceiptLinePrinting.h"
#include "framework/settings/PrinterLanguages.h"
#include "framework/settings/SettingsFile.h"

namespace vaskor::service {

namespace {

// Checks, prints and captures jobs through the driver library's printer sessions, and turns their
// answers and errors into the service's own results. A name leads through printer() to one
// Printer, made on first use and kept with its session; mutex_ guards that map, while each
// Printer's mutex holds a delivery and its status queries together. Check prepares a job, while
// Deliver asks for the status, sends and asks again. Capture runs the same send on a session that
// writes to memory. A text job must have passed checkJob before send, which takes its code table
// as known.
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

// Three outcomes: a status of 2 is yes, another status is no, and a query that failed is nullopt.
// A caller can thus tell "not open" from "not known".
std::optional<bool> reading(PrinterSession& session, StatusQuery query) {
    const Result<StatusAnswer> answer = session.QueryStatus(query);
    return answer ? std::optional<bool>(answer->status == 2) : std::nullopt;
}

// A port that cannot answer (a file; a printer whose profile says it does not) is taken to be
// there and ready: the job goes as the library would send it.
PrinterStatus statusOf(PrinterSession& session, const LibrarySettings& settings, bool whole) {
    PrinterStatus status;
    // Comes before the port's Value() is used below; a port that could not be read returns its
    // error as the detail.
    if (!settings.port) {
        status.detail = settings.port.Error().Text();
        return status;
    }
    if (SchemeOf(settings.port.Value()).answers == PortAnswers::Never ||
        (settings.printer && !settings.printer->answersStatus)) {
        // online and the paper readings are left unset here, since no query was made.
        status.reachable = true;
        status.detail = "a porta nao informa o estado da impressora";
        return status;
    }
    // Asked first, because its failure ends the queries: a printer that does not answer costs one
    // attempt, not four.
    const Result<StatusAnswer> online = session.QueryStatus(StatusQuery::OnLine);
    if (!online) {
        status.detail = online.Error().Text();
        return status;
    }
    status.reachable = true;
    status.online = online->status == 1;
    status.paperEnd = reading(session, StatusQuery::PaperEnd);
    // paperEnd may be unknown, and comparing with true keeps an unknown reading from being
    // reported as the end of the paper.
    status.detail = status.paperEnd == true ? "Fim de papel" : online->text;
    // Deliver skips these two queries before it sends and asks for them afterwards.
    if (whole) {
        status.paperLow = reading(session, StatusQuery::PaperLow);
        status.drawerOpen = reading(session, StatusQuery::Drawer);
    }
    return status;
}

// Meant for a status that is not Ready(). The order matters: an unreachable printer keeps the
// error already in detail, then comes off line, and what is left is put down to paper.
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

// The text as a line: the printer prints a line once it ends.
std::string asLine(std::string text) {
    // "Total" becomes "Total\r\n", "Total\n" stays as it is, and an empty text becomes a bare line
    // end.
    if (!text.ends_with('\n')) {
        text += "\r\n";
    }
    return text;
}

Result<> refused(const std::string& code, const std::string& sentence) {
    return Refused(code, sentence);
}

// The job of the content as the session builds it, for Prepare (a check) and Print alike.
// Text and the fiscal receipts go through the session's own operations to print.
Result<PreparedJob> jobOf(const JobContent& job, const LibrarySettings& settings) {
    switch (job.kind) {
    case JobKind::Text:
        // tableNumber has no value for pages other than 437, 850 and 860, so checkJob must have
        // refused those before this line is reached.
        return FormattedTextJob(settings, job.data,
                                *CodeTableNumbered(*tableNumber(job.format.table)),
                                job.format.underline, job.format.expanded, job.format.bold);
    case JobKind::Image: {
        // The width comes from the paper and the row from the printer's language, both in the
        // settings passed in, so the same bytes can give another picture on another printer.
        const Result<images::PrintableImage> image = images::MakePrintableImage(
            job.data, "imagem",
            {0, settings.paper.Dots(), LanguageOf(PrinterOf(settings))->DotsPerPictureRow()});
        if (!image) {
            return image.Error();
        }
        return PictureJob(settings, image.Value());
    }
    case JobKind::Raw:
        return RawJob(settings, job.data, "Dados brutos");
    case JobKind::Drawer:
        return DrawerJob(settings);
    default: // a cut, the only one left that Prepare is asked for
        return CutJob(settings, job.partial ? CutKind::Partial : CutKind::Full);
    }
}

// The document laid out for the settings as it will print; whether it sends commands of its
// own, which the settings let through or leave out.
Result<bool> receiptLineCommands(PrinterSession& session, const std::string& document) {
    // Set from inside the lambda, because Prepare hands back only a PreparedJob, which has no
    // place for it.
    bool commands = false;
    const Result<PreparedJob> prepared = session.Prepare([&](const LibrarySettings& settings) {
        return receiptline::ReceiptOf(document, settings.paper,
                                      LanguageOf(PrinterOf(settings))->DotsPerPictureRow(), false)
            .AndThen([&](const receiptline::ReceiptLineReceipt& receipt) {
                // True only when both hold: a document with commands under settings that leave
                // them out gives false, as nothing of them will be sent.
                commands = receipt.commandsLeftOut && settings.receiptLineCommands;
                return Result<PreparedJob>(
                    PreparedJob{{{receipt.layout}}, "Documento ReceiptLine"});
            });
    });
    return prepared ? Result<bool>(commands) : Result<bool>(prepared.Error());
}

// Cases that return have a check of their own; those that break pass their quick tests here and
// are then built by jobOf through Prepare.
Result<> checkJob(PrinterSession& session, const JobContent& job) {
    switch (job.kind) {
    case JobKind::ReceiptLine:
        return receiptLineCommands(session, job.data).AndThen([](bool) {
            return Result<>(Done{});
        });
    case JobKind::Nfce:
    case JobKind::Sat:
        return fiscal::CheckFiscalText(session, job.data, receiptKind(job), acceptedBy(job.kind));
    case JobKind::Text:
        // Has to come before Prepare, since jobOf uses the table number without testing it.
        if (!tableNumber(job.format.table)) {
            return refused("tabela", "tabela " + std::to_string(job.format.table) +
                                         " invalida; use 437, 850 ou 860");
        }
        if (job.data.find('\0') != std::string::npos) {
            return refused("texto", "o texto contem um byte NUL, que texto nao imprime; use raw");
        }
        break;
    case JobKind::Raw:
        if (job.data.empty()) {
            return refused("dados", "os dados estao vazios: nada a enviar");
        }
        break;
    default:
        break;
    }
    // Only success or the error matters here, so the prepared job itself is dropped.
    return session.Prepare([&](const LibrarySettings& settings) { return jobOf(job, settings); })
        .AndThen([](const PreparedJob&) { return Result<>(Done{}); });
}

// Must stay in step with checkJob, which judges the same kinds beforehand. An image has no
// operation of its own on the session, so it leaves the switch and prints the job jobOf builds.
Result<ReplyText> send(PrinterSession& session, const JobContent& job) {
    switch (job.kind) {
    case JobKind::ReceiptLine:
        return receiptline::PrintReceiptLine(session, job.data);
    case JobKind::Nfce:
    case JobKind::Sat:
        return fiscal::PrintFiscalText(session, job.data, receiptKind(job), acceptedBy(job.kind));
    case JobKind::Text:
        return session.SendFormatted(asLine(job.data), *tableNumber(job.format.table),
                                     job.format.underline, job.format.expanded, job.format.bold);
    case JobKind::Raw:
        return session.SendBytes(job.data, "Dados brutos");
    case JobKind::Drawer:
        return session.OpenDrawer();
    case JobKind::Cut:
        // The session takes 0 for a partial cut and 1 for a full one.
        return session.Cut(job.partial ? 0 : 1);
    case JobKind::Image:
        break;
    }
    return session.Print([&](const LibrarySettings& settings) { return jobOf(job, settings); });
}

} // namespace

// One port's session and the lock that goes with it. The map holds it by pointer, so a reference
// to it stays good while other printers are added.
struct LibraryGateway::Printer {
    Printer(const std::string& iniPath, const std::string& name)
        : session(PrinterSession::ForPort(iniPath, name)) {}

    std::mutex mutex; // a job, with the status before and after it, is one whole
    std::unique_ptr<PrinterSession> session;
};

LibraryGateway::LibraryGateway(std::string iniPath) : iniPath_(std::move(iniPath)) {}

// Defaulted here and not in the header, where Printer is incomplete and the map's unique_ptr could
// not delete it.
LibraryGateway::~LibraryGateway() = default;

// mutex_ is held only for the lookup, so a long delivery on one printer does not keep others from
// being found. If making the Printer throws, the entry stays null and the next call tries again.
LibraryGateway::Printer& LibraryGateway::printer(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::unique_ptr<Printer>& printer = printers_[name];
    if (!printer) {
        printer = std::make_unique<Printer>(iniPath_, name);
    }
    return *printer;
}

// Reads the settings only, without a session or a lock. With no printer profile in them the model
// name is empty, but an answer is still given.
std::optional<PrinterInfo> LibraryGateway::Describe(const std::string& name) {
    const LibrarySettings settings = ReadLibrarySettings(iniPath_, name);
    return PrinterInfo{name, settings.printer ? settings.printer->name : std::string(),
                       settings.paper.Columns(), settings.paper.Dots()};
}

// Waits for a delivery in progress on the same printer, then reads the settings afresh.
PrinterStatus LibraryGateway::Status(const std::string& name) {
    Printer& one = printer(name);
    std::lock_guard lock(one.mutex);
    return statusOf(*one.session, ReadLibrarySettings(iniPath_, name), true);
}

JobCheck LibraryGateway::Check(const std::string& name, const JobContent& job) {
    PrinterSession& session = *printer(name).session;
    // Handled apart from checkJob because the answer must also say whether the document sends
    // commands, which a plain Result<> cannot carry.
    if (job.kind == JobKind::ReceiptLine) {
        const Result<bool> commands = receiptLineCommands(session, job.data);
        return commands ? JobCheck{std::nullopt, commands.Value()}
                        : JobCheck{commands.Error().Text(), false};
    }
    const Result<> checked = checkJob(session, job);
    return {checked ? std::nullopt : std::optional<std::string>(checked.Error().Text()), false};
}

// The lock is held from the first status query to the last, so no other delivery or Status call on
// this printer comes between. A printer that is not ready gets nothing sent.
DeliveryOutcome LibraryGateway::Deliver(const std::string& name, const JobContent& job) {
    Printer& one = printer(name);
    std::lock_guard lock(one.mutex);
    const LibrarySettings settings = ReadLibrarySettings(iniPath_, name);
    const PrinterStatus before = statusOf(*one.session, settings, false);
    if (!before.Ready()) {
        return {DeliveryOutcome::Kind::NotReady, notReadyDetail(before), before};
    }
    const Result<ReplyText> sent = send(*one.session, job);
    // Read before looking at the result, so that a failed job carries the printer's state too.
    const PrinterStatus after = statusOf(*one.session, settings, true);
    if (!sent) {
        // Refused only if nothing reached the printer; an error after some bytes went out is
        // reported as NotReady.
        const bool refused = sent.Error().NothingSent();
        return {refused ? DeliveryOutcome::Kind::Refused : DeliveryOutcome::Kind::NotReady,
                sent.Error().Text(), after};
    }
    std::string detail = sent->Text();
    // Paper running out does not undo the outcome: the job counts as Printed and the detail tells
    // of the wait.
    if (after.paperEnd == true) {
        detail += "; a impressora informa fim de papel: o trabalho espera nela ate que o ponham";
    }
    return {DeliveryOutcome::Kind::Printed, detail, after};
}

// Asks for no status and takes no lock, as it uses neither the kept session nor the real port. On
// an error the bytes come back empty, even if some had been written.
CapturedJob LibraryGateway::Capture(const std::string& name, const JobContent& job) {
    // The printer's settings, read as its own session reads them, and a printer in memory.
    auto file = std::make_shared<SettingsFile>(std::vector{iniPath_}, name);
    MemoryPrinter memory;
    // The lambda shares ownership of file, so the settings last as long as the session's loader.
    // memory is declared earlier and is therefore destroyed after the session that writes to it.
    PrinterSession session([file] { return file->Load(); }, memory.Opener());
    const Result<ReplyText> sent = send(session, job);
    if (!sent) {
        return {{}, sent.Error().Text()};
    }
    return {memory.Written(), std::nullopt};
}

} // namespace vaskor::service
