// SPDX-License-Identifier: MIT
// CUPS queues as ports: a private cupsd with a raw queue whose device is the virtual printer
// (socket://), printed to through the session and the paper read back.
// session -> CUPS port -> IPP -> cupsd -> socket backend -> virtual printer -> PNG -> reader.
// One suite calls the entry points, which name the jobs.

#include "framework/session/FiscalPrinting.h"
#include "tests/common/TestFiles.h"
#include "tests/cups/PrivateCups.h"
#include "tests/framework/ports/PortChecks.h"
#include "tests/framework/printers/TestPrinters.h"
#include "tests/virtual-printer/harness/BarcodeReader.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"
#include "tests/virtual-printer/harness/Samples.h"

#include "Vaskor_Declaracoes.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vaskor::cups::test {
namespace {

using namespace std::chrono_literals;
using namespace vaskor::vp::test;
using vaskor::test::FailsSaying;
using vaskor::test::PortSession;
using vaskor::test::TemporaryFolder;

constexpr const char* kQueue = "recibos";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string rawBytesOf(const QString& png) {
    return readAll(QString(png).replace(QRegularExpression("\\.png$"), ".bin"));
}

// The name of every job the queue has seen, oldest first.
std::vector<std::string> jobNames(uint16_t port) {
    std::vector<std::string> names;
    http_t* http =
        httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    std::map<int, std::string> byId;
    for (int i = 0; i < count; ++i) {
        byId[jobs[i].id] = jobs[i].title;
    }
    for (const auto& [id, name] : byId) {
        names.push_back(name);
    }
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return names;
}

// The result of a call that had to work, or its reply as the reason it did not.
template <typename T> testing::AssertionResult Worked(const Result<T>& result) {
    return result ? testing::AssertionSuccess()
                  : testing::AssertionFailure() << result.Error().Reply();
}

// A private server with its queues in front of the virtual printer, and the session that
// prints to one of them as COM1.
class CupsQueue : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<std::string> why = PrivateCups::Unavailable()) {
            GTEST_SKIP() << "cupsd cannot run on this machine: " << *why;
        }
        printer_ = std::make_unique<PrinterProcess>(QStringList{"--drawer-close-ms", "0"});
        ASSERT_TRUE(printer_->Ready()) << printer_->Errors().toStdString();
        cups_ = std::make_unique<PrivateCups>();
        ASSERT_TRUE(cups_->Running()) << cups_->Log();
        const std::string device = "socket://127.0.0.1:" + std::to_string(printer_->Port());
        for (const char* queue : {kQueue, kQueueWithPassword}) {
            const std::optional<std::string> failed = cups_->AddRawQueue(queue, device);
            ASSERT_FALSE(failed) << *failed;
        }
        com1_.Use(QueueUri(kQueue));
    }

    std::string QueueUri(const std::string& queue) const {
        return "cups://" + cups_->Server() + "/" + queue;
    }

    void Admin(const QString& program) const {
        const std::optional<std::string> failed = cups_->Admin(program, {kQueue});
        ASSERT_FALSE(failed) << *failed;
    }

    // The three calls a receipt of text makes, with accents in code table PC850.
    Result<ReplyText> PrintAccentedReceipt() {
        return session_.SendFormatted("Ação, pão, Ç", 2, 0, 1, 1)
            .AndThen([&](const ReplyText&) { return session_.SendText("\r\n"); })
            .AndThen([&](const ReplyText&) { return session_.Cut(1); });
    }

    std::unique_ptr<PrinterProcess> printer_;
    std::unique_ptr<PrivateCups> cups_;
    PortSession com1_{"COM1", "cups:" + std::string(kQueue)};
    PrinterSession& session_ = com1_.session;
    LibrarySettings& settings_ = com1_.settings;
};

TEST_F(CupsQueue, BytesReachThePrinterUntouchedAndInOrder) {
    TemporaryFolder folder;
    com1_.Use("arquivo:" + folder.File("captura.bin"));
    ASSERT_TRUE(Worked(PrintAccentedReceipt()));
    const std::string expected = vaskor::test::ReadFile(folder.File("captura.bin"));

    com1_.Use(QueueUri(kQueue));
    const Result<ReplyText> cut = PrintAccentedReceipt();
    ASSERT_TRUE(Worked(cut));
    EXPECT_EQ(cut->Text(), "Corte total enviado para COM1 (" + QueueUri(kQueue) + ")");
    const QString png = printer_->WaitForReceipt();
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(rawBytesOf(png), expected);
    EXPECT_EQ(Transcript(png).substr(0, std::strlen("Ação, pão, Ç\n")), "Ação, pão, Ç\n");
}

TEST_F(CupsQueue, TheTerminalProgramsJobsAreNamedAfterItsCommands) {
    for (const QStringList& command : {QStringList{"text", "x"}, QStringList{"cut"}}) {
        QProcess vaskor;
        vaskor.start(VASKOR_CLI,
                     QStringList{"--port", QString::fromStdString(QueueUri(kQueue))} + command);
        ASSERT_TRUE(vaskor.waitForFinished(30000));
        ASSERT_EQ(vaskor.exitCode(), 0) << vaskor.readAllStandardError().toStdString();
    }
    ASSERT_FALSE(printer_->WaitForReceipt().isEmpty());
    EXPECT_EQ(jobNames(cups_->Port()), (std::vector<std::string>{"vaskor text", "vaskor cut"}));
}

TEST_F(CupsQueue, EveryBarcodeReadsBack) {
    for (const SymbologySample& sample : kBarcodeSamples) {
        SCOPED_TRACE(sample.name);
        ASSERT_TRUE(Worked(session_.ConfigureBarcode(80, 2, 2, 0)));
        ASSERT_TRUE(Worked(session_.PrintBarcode(Symbology(sample.m), sample.data)));
        ASSERT_TRUE(Worked(session_.Cut(1)));
        const QString png = printer_->WaitForReceipt();
        QString error;
        EXPECT_EQ(ReadBarcodes(png, sample.reader, &error),
                  QStringList{QString::fromStdString(sample.decoded)})
            << error.toStdString() << Transcript(png);
    }
    ASSERT_TRUE(Worked(session_.PrintQrCode(49, 4, QrSample())));
    ASSERT_TRUE(Worked(session_.Cut(1)));
    QString error;
    EXPECT_EQ(ReadBarcodes(printer_->WaitForReceipt(), Reader::Zbar, &error),
              QStringList{QString::fromStdString(QrSample())})
        << error.toStdString();
}

TEST_F(CupsQueue, SatExtractReadsBack) {
    const QString xml = SAT_EXAMPLES_DIR "/venda-completa.xml";
    const QRegularExpressionMatch id =
        QRegularExpression("Id=\"CFe(\\d{44})\"").match(QString::fromStdString(readAll(xml)));
    ASSERT_TRUE(id.hasMatch());
    const QString key = id.captured(1);

    ASSERT_TRUE(Worked(fiscal::PrintFiscalReceipt(
        session_, xml.toStdString(), receipt::ReceiptKind::Complete, fiscal::Accepted::SatOrNfce)));
    const QString png = printer_->WaitForReceipt();
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(contains(Transcript(png), "Extrato No."));
    QString error;
    const QStringList read = ReadBarcodes(png, Reader::Zbar, &error);
    EXPECT_TRUE(read.contains(key)) << read.join("\n").toStdString() << error.toStdString();
    EXPECT_TRUE(read.filter(QRegularExpression("^" + key + "\\|")).size() == 1)
        << read.join("\n").toStdString();
}

TEST_F(CupsQueue, AStoppedQueueIsOffLineAndTakesNothing) {
    Admin("cupsdisable");
    EXPECT_TRUE(vaskor::test::AnswersWith(session_.QueryStatus(StatusQuery::OnLine), 2));
    const Result<ReplyText> refused = session_.SendText("antes\r\n");
    EXPECT_TRUE(FailsSaying(refused, "fila recibos esta parada no CUPS " + cups_->Server()));
    EXPECT_TRUE(FailsSaying(refused, "cupsenable recibos"));

    Admin("cupsenable");
    EXPECT_TRUE(vaskor::test::AnswersWith(session_.QueryStatus(StatusQuery::OnLine), 1));
    ASSERT_TRUE(Worked(session_.SendText("depois\r\n")));
    ASSERT_TRUE(Worked(session_.Cut(1)));
    EXPECT_EQ(Transcript(printer_->WaitForReceipt()).substr(0, 7), "depois\n");
}

TEST_F(CupsQueue, AQueueThatRefusesJobsSaysHowToAcceptThem) {
    Admin("cupsreject");
    EXPECT_TRUE(FailsSaying(session_.SendText("texto\r\n"), "cupsaccept recibos"));
    EXPECT_TRUE(vaskor::test::AnswersWith(session_.QueryStatus(StatusQuery::OnLine), 2));
}

TEST_F(CupsQueue, AnUnknownQueueFailsAndNamesServerAndQueue) {
    com1_.Use(QueueUri("nada"));
    const std::string expected = "COM1 (" + QueueUri("nada") +
                                 "): a fila nada nao existe no CUPS " + cups_->Server() +
                                 "; confira o nome com lpstat -p";
    const Result<ReplyText> sent = session_.SendText("texto\r\n");
    ASSERT_TRUE(FailsSaying(sent, expected));
    EXPECT_EQ(sent.Error().Reply(), expected);
    const Result<StatusAnswer> answer = session_.QueryStatus(StatusQuery::OnLine);
    ASSERT_TRUE(FailsSaying(answer, expected));
    EXPECT_EQ(answer.Error().Reply(), expected);
}

TEST_F(CupsQueue, TheDrawerCannotBeReadThroughAQueue) {
    EXPECT_TRUE(FailsSaying(session_.QueryStatus(StatusQuery::Drawer), "gaveta"));
    EXPECT_TRUE(vaskor::test::AnswersWith(session_.QueryStatus(StatusQuery::PaperEnd), 1));
    EXPECT_TRUE(vaskor::test::AnswersWith(session_.QueryStatus(StatusQuery::PaperLow), 1));
}

// libcups on its own asks for the password on the program's terminal, and waits for it.
// A program run from a terminal (here a pseudo-terminal of its own) must get the reply at
// once, and nothing must appear on that terminal.
TEST_F(CupsQueue, AQueueThatWantsAPasswordIsRefusedWithoutAsking) {
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string side = ptsname(terminal);
    QProcess program;
    program.setChildProcessModifier([&side] {
        setsid();
        close(open(side.c_str(), O_RDWR)); // the session's controlling terminal from now on
    });
    program.start(PRINT_ONCE, {QString::fromStdString(QueueUri(kQueueWithPassword)), "texto"});
    const bool finished = program.waitForFinished(10000);
    std::array<char, 256> shown{};
    const ssize_t length = read(terminal, shown.data(), shown.size() - 1);
    close(terminal);
    ASSERT_TRUE(finished) << "waits for a password: " << shown.data();
    EXPECT_LE(length, 0) << shown.data();
    const std::string reply = program.readAllStandardOutput().toStdString();
    EXPECT_EQ(program.exitCode(), 1) << reply; // the port failed
    EXPECT_TRUE(contains(reply, "COM1 (" + QueueUri(kQueueWithPassword) + "): o CUPS " +
                                    cups_->Server() + " pede senha para a fila com-senha"))
        << reply;
}

TEST_F(CupsQueue, TheLocalServerIsTheOneLibcupsIsSetTo) {
    setenv("CUPS_SERVER", cups_->Server().c_str(), 1);
    cupsSetServer(nullptr); // forget the server this thread may have looked up before
    com1_.Use(std::string("cups:") + kQueue);
    ASSERT_TRUE(Worked(session_.SendText("local\r\n")));
    ASSERT_TRUE(Worked(session_.Cut(1)));
    EXPECT_EQ(Transcript(printer_->WaitForReceipt()).substr(0, 6), "local\n");

    com1_.Use("cups:nada");
    EXPECT_TRUE(
        FailsSaying(session_.SendText("texto\r\n"), "nao existe no CUPS " + cups_->Server()));
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// The server refuses a job over its size limit and closes the connection, often while the
// job is still being written: the rest of the write meets a closed socket, which must
// neither end the program with SIGPIPE nor leave libcups' choice to ignore that signal in
// place of the program's. Where the server cuts in varies, so the job is tried a few times.
TEST_F(CupsQueue, AJobTheServerCutsOffFailsAndTheProgramLivesOn) {
    const std::string job(8 * kMaxRequestSize, 'A');
    for (int attempt = 0; attempt < 10; ++attempt) {
        EXPECT_TRUE(
            FailsSaying(session_.SendBytes(job, "Bloco"), "o trabalho para a fila recibos"));
    }
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// A server nobody answers on: the address is taken, nothing listens.
TEST_F(CupsQueue, AServerThatIsNotThereFails) {
    const LoopbackSocket taken = BindLoopback();
    ASSERT_NE(taken.port, 0);
    const std::string server = "127.0.0.1:" + std::to_string(taken.port);
    com1_.Use("cups://" + server + "/recibos");
    EXPECT_TRUE(FailsSaying(session_.SendText("texto\r\n"), "sem conexao com o CUPS " + server));
    close(taken.fd);
}

// A server whose accept queue is full drops further connection requests unanswered, as one
// off the network would: connecting gives up after TempoResposta, however long a job may take.
TEST_F(CupsQueue, AServerThatNeverTakesTheConnectionFailsWithinTheResponseTime) {
    const LoopbackSocket full = BindLoopback();
    ASSERT_EQ(listen(full.fd, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 2; ++i) {
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(full.port);
        connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    const std::string server = "127.0.0.1:" + std::to_string(full.port);
    com1_.Use("cups://" + server + "/recibos");
    settings_.responseTimeout = 200ms;
    settings_.writeTimeout = 60s;
    EXPECT_TRUE(FailsSaying(session_.SendText("texto\r\n"),
                            "o CUPS " + server + " nao respondeu em 200 ms"));
    for (int fd : fillers) {
        close(fd);
    }
    close(full.fd);
}

// A server that takes the connection and never answers: each call ends at its deadline.
TEST_F(CupsQueue, AServerThatNeverAnswersFailsAtTheDeadline) {
    const LoopbackSocket silent = BindLoopback();
    ASSERT_EQ(listen(silent.fd, 8), 0);
    const std::string server = "127.0.0.1:" + std::to_string(silent.port);
    com1_.Use("cups://" + server + "/recibos");
    settings_.responseTimeout = 300ms;
    settings_.writeTimeout = 800ms;

    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(FailsSaying(session_.SendText("texto\r\n"),
                            "o CUPS " + server + " nao respondeu em 800 ms"));
    EXPECT_TRUE(FailsSaying(session_.QueryStatus(StatusQuery::OnLine), "nao respondeu em 300 ms"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    close(silent.fd);
}

// libcups waits a fixed second for a silent server's go-ahead, whatever the deadline: the
// connection is shut down at the deadline instead, so no call outlasts it by that second.
TEST_F(CupsQueue, NoCallWaitsForASilentServerPastItsDeadline) {
    const LoopbackSocket silent = BindLoopback();
    ASSERT_EQ(listen(silent.fd, 8), 0);
    com1_.Use("cups://127.0.0.1:" + std::to_string(silent.port) + "/recibos");
    settings_.responseTimeout = 200ms;
    settings_.writeTimeout = 200ms;
    const auto timed = [](const auto& call) {
        const auto started = std::chrono::steady_clock::now();
        const auto result = call();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
        return result;
    };
    EXPECT_TRUE(
        FailsSaying(timed([&] { return session_.OpenDrawer(); }), "nao respondeu em 200 ms"));
    EXPECT_TRUE(FailsSaying(timed([&] { return session_.QueryStatus(StatusQuery::OnLine); }),
                            "nao respondeu em 200 ms"));
    close(silent.fd);
}

// Through the entry points, which read COM1 of the VASKOR.INI beside this executable: each
// call is one job, named after the entry point that made it.
class CupsQueueEntryPoints : public CupsQueue {
  protected:
    void SetUp() override {
        CupsQueue::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + QueueUri(kQueue) + "\n");
    }

    vaskor::test::IniBesideExecutable ini_;
};

TEST_F(CupsQueueEntryPoints, EachCallIsOneJobNamedAfterItsEntryPoint) {
    using vaskor::test::LastReply;
    ASSERT_EQ(Vaskor_EnviaBufferFormatado("Ação, pão, Ç", 2, 0, 0, 1, 1), 1) << LastReply();
    ASSERT_EQ(Vaskor_EnviaBuffer("\r\n"), 1) << LastReply();
    ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1) << LastReply();
    ASSERT_FALSE(printer_->WaitForReceipt().isEmpty());
    EXPECT_EQ(jobNames(cups_->Port()),
              (std::vector<std::string>{"Vaskor_EnviaBufferFormatado", "Vaskor_EnviaBuffer",
                                        "Vaskor_AcionaGuilhotina"}));
}

} // namespace
} // namespace vaskor::cups::test
