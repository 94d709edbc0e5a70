// SPDX-License-Identifier: MIT
#include "framework/session/PrinterSession.h"

#include "framework/base/ReplyText.h"
#include "framework/ports/PortKeeper.h"
#include "framework/settings/PrinterLanguages.h"
#include "framework/settings/SettingsFile.h"

#include <algorithm>
#include <optional>

namespace vaskor {

namespace {

// The port's failure, as the reply names it: after the port.
Failure atPort(const LibrarySettings& settings, Failure failure) {
    // Only the port name is replaced: the kind of failure and its reason pass through, so a caller
    // can still tell Refused from Unreachable.
    failure.port = settings.PortLabel();
    return failure;
}

// The name goes into the message, so the operator sees which attribute was wrong: 2 for Negrito
// gives "Negrito deve ser 0 ou 1; recebeu 2".
Result<> checkFlag(int32_t value, const char* name) {
    if (value == 0 || value == 1) {
        return Done{};
    }
    return Refused("argumento",
                   std::string(name) + " deve ser 0 ou 1; recebeu " + std::to_string(value));
}

// A layout fits its paper by construction; this guards the paper against a slip before a
// single byte leaves.
Result<> checkFits(const receipt::Job& job) {
    // The first layout too wide ends the check with its own failure, so one bad receipt stops the
    // whole job, the good ones before it included.
    for (const receipt::Layout& layout : job.layouts) {
        if (Result<> fits = receipt::CheckWidth(layout); !fits) {
            return fits;
        }
    }
    return Done{};
}

} // namespace

// A program's calls one after another find the port still open (TempoPortaAberta).
PrinterSession::PrinterSession()
    : PrinterSession([file = std::make_shared<SettingsFile>()] { return file->Load(); },
                     KeepingPortsOpen(&OpenPort)) {}

// Every settings read and every port opening of the session goes through these two functions. The
// other constructor and ForPort differ only in which settings file they load.
PrinterSession::PrinterSession(SettingsLoader loadSettings, PortOpener openPort)
    : loadSettings_(std::move(loadSettings)), openPort_(std::move(openPort)) {}

// The file object is shared because a std::function must be copyable; the loader's copies then
// hold one SettingsFile, which lives as long as the session does.
std::unique_ptr<PrinterSession> PrinterSession::ForPort(std::string iniPath, std::string portName) {
    auto file =
        std::make_shared<SettingsFile>(std::vector{std::move(iniPath)}, std::move(portName));
    return std::make_unique<PrinterSession>([file] { return file->Load(); },
                                            KeepingPortsOpen(&OpenPort));
}

// The shared pointer keeps one snapshot of the settings for the whole call: the job is laid out
// and delivered from the same values, even if the file is loaded anew meanwhile.
Result<PrinterSession::SharedSettings> PrinterSession::printing() {
    SharedSettings settings = loadSettings_();
    if (!settings->printer) {
        return settings->printer.Error();
    }
    return settings;
}

// The caller must hold mutex_. The order matters: whatever can be refused without the printer is
// checked before the port is opened, and the mark of an unfinished job is cleared only once a
// whole job has gone out.
Result<ReplyText> PrinterSession::deliver(const LibrarySettings& settings, const PreparedJob& job) {
    if (const Result<> fits = checkFits(job.job); !fits) {
        return fits.Error();
    }
    if (!settings.port) {
        return atPort(settings, settings.port.Error());
    }
    const auto language = LanguageOf(PrinterOf(settings));
    const PortTarget& target = settings.port.Value();
    // Asked before the write, as the answer decides what the bytes begin with. The same value
    // decides below whether there is a mark to clear.
    const bool resynchronise = midJob_.Marked(target);
    // The resynchronisation and the job travel in one Write, so nothing can come between them.
    // Without a mark the prefix is empty and the job goes out as encoded.
    const std::string bytes =
        (resynchronise ? language->Resynchronisation() : std::string()) + language->Encode(job.job);
    const OpenedPort port = openPort_(target, settings.PortOptionsFor(PortUse::Printing));
    if (!port) {
        return atPort(settings, port.Error());
    }
    // Not every failed write sets a mark, only one that may have stopped inside a command. A mark
    // already there stays in either case, since this path returns before Clear.
    if (const Result<> sent = port.Value()->Write(bytes); !sent) {
        if (LeftPrinterMidJob(sent.Error())) {
            midJob_.Mark(target);
        }
        return atPort(settings, sent.Error());
    }
    // Reached only when Write took everything, the resynchronisation with it. Clearing any earlier
    // would lose the mark if this write failed, and the next job could be swallowed as the rest of
    // an old command.
    if (resynchronise) {
        midJob_.Clear(target);
    }
    // Room is left for a note of the values the printer could not take as given.
    ReplyText reply(job.what + " enviado para " +
                    ShortenForReply(settings.PortLabel(), 2 * kValueInReply));
    // The job's own note goes in before the one on ignored settings lines, so it has first call on
    // the room left in the reply.
    job.note(reply);
    if (!settings.ignoredLines.empty()) {
        reply.Note(settings.ignoredLines);
    }
    return reply;
}

// The job is built before the printer is taken, so that a large one (a picture to decode)
// does not hold up other calls (a status query) meanwhile.
Result<ReplyText> PrinterSession::Print(const JobBuilder& build) {
    // The builder runs without the lock, so it must not read or change table_ or moduleWidth_;
    // operations that need those use printHoldingTheLock. The lock covers deliver alone, from the
    // check of the mark to its clearing.
    return printing().AndThen([&](const SharedSettings& settings) {
        return build(*settings).AndThen([&](const PreparedJob& job) {
            std::lock_guard lock(mutex_);
            return deliver(*settings, job);
        });
    });
}

Result<PreparedJob> PrinterSession::Prepare(const JobBuilder& build) {
    // Neither the lock nor the port is touched here. The width check belongs to deliver, so a job
    // prepared here has not been through it.
    return printing().AndThen([&](const SharedSettings& settings) { return build(*settings); });
}

// The same steps as Print without taking mutex_, which the caller must already hold. std::mutex is
// not recursive: calling Print from such an operation would lock it twice on one thread.
Result<ReplyText> PrinterSession::printHoldingTheLock(const JobBuilder& build) {
    return printing().AndThen([&](const SharedSettings& settings) {
        return build(*settings).AndThen(
            [&](const PreparedJob& job) { return deliver(*settings, job); });
    });
}

// Takes the job by value and gives it back with the logo added, or unchanged but for a note. It
// cannot fail, so a missing logo never costs a receipt.
PreparedJob PrinterSession::withLogo(const LibrarySettings& settings, PreparedJob job) {
    if (settings.logo.empty()) {
        return job;
    }
    // Width 0 asks for the picture's own width, at most the paper's.
    const Result<std::shared_ptr<const images::PrintableImage>> logo =
        Picture(settings.logo, 0, settings);
    if (!logo) {
        // The new note wraps the job's earlier one and calls it first, so nothing the job had to
        // say is lost. The earlier note is moved into the wrapper before job.note is assigned.
        job.note = [note = "sem o logotipo: " + logo.Reason(),
                    noted = std::move(job.note)](ReplyText& reply) {
            noted(reply);
            reply.Note(note);
        };
        return job;
    }
    for (receipt::Layout& layout : job.job.layouts) {
        // Each picture is inserted at the front, so they are taken last to first to end up in
        // order: for A, B, C the inserts give C, then B C, then A B C, all ahead of the receipt's
        // own elements. Every layout of the job gets its own copy.
        for (auto page = logo.Value()->dots.rbegin(); page != logo.Value()->dots.rend(); ++page) {
            layout.elements.insert(layout.elements.begin(),
                                   receipt::Picture{*page, receipt::Alignment::Center});
        }
    }
    return job;
}

Result<ReplyText> PrinterSession::PrintReceipts(const JobBuilder& build) {
    return Print([&](const LibrarySettings& settings) -> Result<PreparedJob> {
        Result<PreparedJob> job = build(settings);
        // A refused job returns here, before the logo is loaded for nothing.
        if (!job) {
            return job;
        }
        return withLogo(settings, std::move(job).Value());
    });
}

// The views are captured by reference, which holds because Print runs the builder before it
// returns. The job gets its own copy of the name, as it outlives the builder.
Result<ReplyText> PrinterSession::SendBytes(std::string_view bytes, std::string_view what) {
    return Print([&](const LibrarySettings& settings) {
        return Result<PreparedJob>(RawJob(settings, bytes, std::string(what)));
    });
}

Result<ReplyText> PrinterSession::sendInTable(std::string_view text,
                                              const receipt::TextStyle& style,
                                              std::string_view what) {
    // Held from before table_ is read until the text is sent, so a SendFormatted on another thread
    // cannot change the table between the two.
    std::lock_guard lock(mutex_);
    return printHoldingTheLock([&](const LibrarySettings& settings) {
        return Result<PreparedJob>(TextJob(settings, text, table_, style, std::string(what)));
    });
}

Result<ReplyText> PrinterSession::SendText(std::string_view text) {
    return sendInTable(text, {}, "Texto");
}

Result<ReplyText> PrinterSession::SendFormatted(std::string_view text, int32_t table,
                                                int32_t underline, int32_t expanded, int32_t bold) {
    // The table and the flags are checked before the lock and the settings, so a wrong argument is
    // refused without waiting for a job under way.
    const std::optional<CodeTable> codeTable = CodeTableNumbered(table);
    if (!codeTable) {
        return Refused("argumento", "Tabela de caracteres " + std::to_string(table) +
                                        " invalida; use " + CodeTableChoices());
    }
    // Checked in the order of the parameters, and the first wrong one is the one reported.
    for (const auto& [value, name] :
         {std::pair{underline, "Sublinhado"}, std::pair{expanded, "Expandido"},
          std::pair{bold, "Negrito"}}) {
        if (const Result<> flag = checkFlag(value, name); !flag) {
            return flag.Error();
        }
    }
    std::lock_guard lock(mutex_);
    Result<ReplyText> sent = printHoldingTheLock([&](const LibrarySettings& settings) {
        return Result<PreparedJob>(
            FormattedTextJob(settings, text, *codeTable, underline == 1, expanded == 1, bold == 1));
    });
    // A call that failed leaves the remembered table as it was, and later plain text goes on in
    // the earlier one.
    if (sent) {
        table_ = *codeTable; // plain text from now on is in this table
    }
    return sent;
}

Result<ReplyText> PrinterSession::SendBold(std::string_view text) {
    return sendInTable(text, receipt::Bold(true), "Texto em negrito");
}

Result<ReplyText> PrinterSession::SendExpanded(std::string_view text) {
    receipt::TextStyle expanded;
    // Twice the width at normal height.
    expanded.size = receipt::CharacterSize{2, 1};
    return sendInTable(text, expanded, "Texto expandido");
}

Result<ReplyText> PrinterSession::Cut(int32_t mode) {
    // Tested here because the choice below knows only 1 from the rest: a 2 let through would
    // become a partial cut.
    if (mode != 0 && mode != 1) {
        return Refused("argumento", "Modo de corte " + std::to_string(mode) +
                                        " invalido; use 1 (total) ou 0 (parcial)");
    }
    return Print([mode](const LibrarySettings& settings) {
        return Result<PreparedJob>(CutJob(settings, mode == 1 ? CutKind::Full : CutKind::Partial));
    });
}

Result<ReplyText> PrinterSession::CutPartial() {
    return Cut(0);
}

Result<ReplyText> PrinterSession::OpenDrawer() {
    return Print(
        [](const LibrarySettings& settings) { return Result<PreparedJob>(DrawerJob(settings)); });
}

Result<ReplyText> PrinterSession::ConfigureBarcode(int32_t height, int32_t moduleWidth,
                                                   int32_t hriPosition, int32_t hriFont) {
    // The fitted values, not those passed in, are what is both remembered and sent.
    const FittedSetup fitted = FitBarcodeSetup(height, moduleWidth, hriPosition, hriFont);
    std::lock_guard lock(mutex_);
    return printHoldingTheLock([&](const LibrarySettings& settings) {
        // Set inside the builder, so a printer profile that cannot be used leaves the remembered
        // width alone. The lock taken above covers the change.
        moduleWidth_ = fitted.setup.moduleWidth;
        return Result<PreparedJob>(BarcodeSetupJob(settings, fitted));
    });
}

// The caller holds mutex_ and chooses the width the barcode is measured with. A setup, where
// given, becomes part of the same job, so data that is refused takes the setup down with it.
Result<ReplyText> PrinterSession::printBarcode(Symbology symbology, std::string_view data,
                                               int moduleWidth,
                                               const std::optional<FittedSetup>& setup) {
    return printHoldingTheLock([&](const LibrarySettings& settings) {
        return BarcodeJob(settings, symbology, data, moduleWidth, setup);
    });
}

Result<ReplyText> PrinterSession::PrintBarcode(Symbology symbology, std::string_view data) {
    std::lock_guard lock(mutex_);
    // Measured with the width last remembered, which is 3 until a setup changes it.
    return printBarcode(symbology, data, moduleWidth_, std::nullopt);
}

Result<ReplyText> PrinterSession::PrintBarcode(Symbology symbology, std::string_view data,
                                               int32_t height, int32_t moduleWidth,
                                               int32_t hriPosition, int32_t hriFont) {
    const FittedSetup fitted = FitBarcodeSetup(height, moduleWidth, hriPosition, hriFont);
    std::lock_guard lock(mutex_);
    Result<ReplyText> sent = printBarcode(symbology, data, fitted.setup.moduleWidth, fitted);
    // A failure after some bytes left may still have given the printer the new setup, so the width
    // is remembered then too. When nothing was sent, as for refused data, the printer still has
    // the old width and so does the session.
    if (sent.Ok() || !sent.Error().NothingSent()) {
        moduleWidth_ = fitted.setup.moduleWidth; // the printer may hold it now
    }
    return sent;
}

Result<ReplyText> PrinterSession::PrintQrCode(int32_t errorCorrection, int32_t moduleSize,
                                              std::string_view data) {
    return Print([&](const LibrarySettings& settings) {
        return QrCodeJob(settings, errorCorrection, moduleSize, data);
    });
}

// The printer's own way of printing pictures, which its profile gives; a profile that cannot
// be used has refused the call before.
Result<std::shared_ptr<const images::PrintableImage>>
PrinterSession::Picture(const std::string& path, int32_t width, const LibrarySettings& settings) {
    // QueryStatus works without a usable profile, but a picture cannot: its layout in rows depends
    // on the printer's language.
    if (!settings.printer) {
        return settings.printer.Error();
    }
    return images_.Load(path, {width, settings.paper.Dots(),
                               LanguageOf(settings.printer.Value())->DotsPerPictureRow()});
}

Result<ReplyText> PrinterSession::PrintImage(std::string_view path, int32_t width) {
    return Print([&](const LibrarySettings& settings) -> Result<PreparedJob> {
        const Result<std::shared_ptr<const images::PrintableImage>> image =
            Picture(std::string(path), width, settings);
        // The failure is handed over by itself, as a Result of a picture is not a Result of a job.
        if (!image) {
            return image.Error();
        }
        return PictureJob(settings, *image.Value());
    });
}

Result<StatusAnswer> PrinterSession::QueryStatus(StatusQuery query) {
    std::lock_guard lock(mutex_);
    // Loaded directly and not through printing(), which would refuse the query over a profile that
    // cannot be used.
    const std::shared_ptr<const LibrarySettings> settings = loadSettings_();
    if (!settings->port) {
        return atPort(*settings, settings->port.Error());
    }
    // An unusable profile passes this test: only one that was read and says the printer does not
    // answer ends the query here, before the port is opened.
    if (settings->printer && !settings->printer->answersStatus) {
        return atPort(*settings,
                      Unreachable("argumento", "a impressora do perfil " +
                                                   ShortenForReply(settings->printer->name, 16) +
                                                   " nao informa o estado (Status=nao)"));
    }
    // The query is three bytes: a line that will not take them (nobody reading, flow control
    // held back) is given up on as soon as a printer that does not answer would be.
    PortOptions asking = settings->PortOptionsFor(PortUse::StatusQuery);
    // With the default times, 5000 ms to write and 500 ms to answer, the query gets 500 ms to be
    // written.
    asking.writeTimeout = std::min(asking.writeTimeout, asking.responseTimeout);
    const OpenedPort port = openPort_(settings->port.Value(), asking);
    if (!port) {
        return atPort(*settings, port.Error());
    }
    // The answer if neither branch below applies: a port that neither knows the state itself nor
    // carries answers back.
    Result<bool> second =
        Unreachable("argumento", "esta porta nao le o estado da impressora; use uma porta "
                                 "serial, USB ou de rede");
    // What the port already knows comes first, and then nothing is asked of the printer. A known
    // failure counts as an answer too and is reported below.
    if (std::optional<Result<bool>> known =
            port.Value()->KnownStatus(query, settings->responseTimeout)) {
        second = std::move(*known);
    } else if (port.Value()->CarriesAnswers()) {
        // A profile that cannot be used still names the language it would speak.
        second = LanguageOf(settings->printer ? settings->printer.Value() : PrinterProfile{})
                     ->AskStatus(*port.Value(), query, settings->responseTimeout);
    }
    if (!second) {
        return atPort(*settings, second.Error());
    }
    // Comparing with != flips the answer only when inverted is true: a drawer signal of true
    // becomes false and false becomes true. Other queries ignore the setting.
    const bool inverted = query == StatusQuery::Drawer && settings->drawerInverted;
    return AnswerOf(query, second.Value() != inverted);
}

} // namespace vaskor
