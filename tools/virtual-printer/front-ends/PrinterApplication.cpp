// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/PrinterApplication.h"

#include "tools/virtual-printer/front-ends/ControlChannel.h"
#include "tools/virtual-printer/front-ends/Options.h"
#include "tools/virtual-printer/front-ends/PrinterWindow.h"
#include "tools/virtual-printer/front-ends/PtyFrontEnd.h"
#include "tools/virtual-printer/front-ends/TcpFrontEnd.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace vaskor::vp {
namespace {

// Lines on standard output are the printer's machine-readable announcements:
// "output DIR", "listening tcp ADDR:PORT", "pty PATH", "ready", then
// "receipt N PATH", "uncut N PATH", "status ..." and "abandoned N bytes ..." as things
// happen.
void Announce(const QString& line) {
    std::fputs((line + '\n').toLocal8Bit().constData(), stdout);
    // Standard output to a pipe is buffered in blocks, so without the flush a script waiting for
    // "ready" could wait for good.
    std::fflush(stdout);
}

void Complain(const QString& line) {
    std::fputs(("vaskor-virtual-printer: " + line + '\n').toLocal8Bit().constData(), stderr);
}

// The printer's sentences are for whoever runs it, in English and whole. A command line it
// cannot run with ends it with 2, as a usage error; anything else that stops it with 1.
int Stop(const Failure& failure) {
    Complain(QString::fromStdString(failure.WholeReason()));
    return failure.cause == Cause::SettingsWrong ? 2 : 1;
}

// Element 0 is watched by the event loop and element 1 is written by the handler. They are global
// because a signal handler is given nothing but the signal number.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // write() may be called from a signal handler; Qt's quit() may not. The value of the byte does
    // not matter, since its arrival alone wakes the notifier.
    [[maybe_unused]] const auto ignored = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop the ordinary way, so the last paper is saved.
std::unique_ptr<QSocketNotifier> QuitOnSignals() {
    // The pair has to exist before the handlers are installed, or an early signal would write to
    // descriptor -1. If it cannot be made, the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return nullptr;
    }
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // A reader that goes away then makes a write fail, where the default action would end the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Needs the application object, so this runs after MakeApplication. The caller has to keep the
    // notifier, as the watch ends with it.
    auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    return notifier;
}

bool HasDisplay() {
    // Asked before the application is made, because Qt aborts the process when it cannot reach a
    // display. A platform named in QT_QPA_PLATFORM counts too, as it may need no display server.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

std::unique_ptr<QGuiApplication> MakeApplication(const Options& options, int& argc, char** argv) {
    // Headless, the printer still needs fonts, but no display.
    if (!options.window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt chooses its platform while the application object is constructed, so this has to come
        // first. A platform the user has set is left alone.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (options.window) {
        // Widgets need a QApplication. Qt keeps the reference to argc for as long as the
        // application lives, which is why argc is passed down by reference from RunVirtualPrinter.
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int RunVirtualPrinter(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (const std::optional<QString> help = HelpAsked(arguments)) {
        std::fputs((*help + '\n').toLocal8Bit().constData(), stdout);
        return 0;
    }
    const Result<Options> parsed = ParseOptions(arguments);
    if (!parsed) {
        return Stop(parsed.Error());
    }
    const Options& options = parsed.Value();
    if (options.window && !HasDisplay()) {
        Complain("--window needs a display; run under xvfb-run, or without --window");
        return 2;
    }
    // The locals from here on are destroyed in reverse order: the window, the control channel and
    // the front ends go before the printer they were given, and the application goes last. Keep to
    // that order when adding one.
    const auto app = MakeApplication(options, argc, argv);
    const auto signalWatch = QuitOnSignals();

    ReceiptWriter writer(options.outputFolder);
    if (const Result<> prepared = writer.Prepare(); !prepared) {
        return Stop(prepared.Error());
    }
    VirtualPrinter printer(options.printer, writer);
    // The signals are connected before any front end opens, so no receipt or change of state goes
    // unannounced.
    QObject::connect(&printer, &VirtualPrinter::receiptSaved, [](int number, const QString& png) {
        Announce(QString("receipt %1 %2").arg(number).arg(png));
    });
    QObject::connect(&printer, &VirtualPrinter::uncutPaperSaved,
                     [](int number, const QString& png) {
                         Announce(QString("uncut %1 %2").arg(number).arg(png));
                     });
    QObject::connect(&printer, &VirtualPrinter::statusChanged, [](const DeviceStatus& status) {
        Announce("status " + QString::fromStdString(Describe(status)));
    });
    QObject::connect(&printer, &VirtualPrinter::commandAbandoned, [](qsizetype bytes) {
        Announce(QString("abandoned %1 bytes of an unfinished command").arg(bytes));
    });
    QObject::connect(&printer, &VirtualPrinter::writeFailed,
                     [](const QString& why) { Complain(why); });
    // The quit command, a signal and closing the last window all pass through aboutToQuit, so each
    // of them saves the paper. The printer and the writer still exist at that point.
    QObject::connect(app.get(), &QCoreApplication::aboutToQuit, &printer,
                     &VirtualPrinter::FinishUncutReceipt);

    // Collected first and announced only when everything has opened: if the pseudo-terminal fails
    // after TCP succeeded, no line has gone out. The window shows the same lines.
    QStringList where{"output " + writer.Folder()};
    // Built even with --no-tcp; no port is opened until Listen. The pseudo-terminal and the
    // control channel likewise wait for Open and Start.
    TcpFrontEnd tcp(printer, std::chrono::seconds(options.idleTimeoutSeconds));
    if (options.tcp) {
        if (const Result<> listening = tcp.Listen(options.address, options.port); !listening) {
            return Stop(listening.Error());
        }
        if (!options.address.isLoopback()) {
            // Goes to standard error, so the announcements on standard output stay readable by a
            // script.
            Complain("listening on " + options.address.toString() + ": other machines can print");
        }
        where << QString("listening tcp %1:%2").arg(tcp.Address().toString()).arg(tcp.Port());
    }
    PtyFrontEnd pty(printer);
    if (options.pty) {
        if (const Result<> opened = pty.Open(); !opened) {
            return Stop(opened.Error());
        }
        where << "pty " + pty.SlavePath();
    }
    for (const QString& line : where) {
        Announce(line);
    }

    ControlChannel control(printer, Announce);
    QObject::connect(&control, &ControlChannel::quitRequested, app.get(), &QCoreApplication::quit);
    if (options.control) {
        control.Start();
    }
    std::unique_ptr<PrinterWindow> window;
    if (options.window) {
        window = std::make_unique<PrinterWindow>(printer, where.join('\n'));
        window->show();
    }
    // Comes last, so a script that has read it can connect at once.
    Announce("ready");
    return app->exec();
}

} // namespace vaskor::vp
