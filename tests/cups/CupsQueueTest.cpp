// SPDX-License-Identifier: MIT
// The library prints through a CUPS queue: a private cupsd with a raw queue whose device is
// the virtual printer (socket://), and the paper read back.
// library -> IPP -> cupsd -> socket backend -> virtual printer -> PNG -> barcode reader.

#include "BarcodeReader.h"
#include "PrinterProcess.h"
#include "PrivateCups.h"
#include "Samples.h"
#include "TestFiles.h"
#include "TestPrinters.h"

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
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vaskor::cups::test {
namespace {

using vaskor::test::IniBesideExecutable;
using vaskor::test::LastReply;
using vaskor::test::TemporaryFolder;
using namespace vaskor::vp::test;

constexpr const char* kQueue = "recibos";

// Vaskor_ImprimeCodigoBarrasCODE128 and its kind, found by the symbology's name.
int32_t printBarcode(const std::string& symbology, const std::string& data) {
    using Print = int32_t (*)(const char*);
    const std::string name = "Vaskor_ImprimeCodigoBarras" + symbology;
    const auto print = reinterpret_cast<Print>(dlsym(RTLD_DEFAULT, name.c_str()));
    return print != nullptr ? print(data.c_str()) : -2;
}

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

// The three calls a receipt of text makes, with accents in code table PC850.
void printAccentedReceipt() {
    ASSERT_EQ(Vaskor_EnviaBufferFormatado("Ação, pão, Ç", 2, 0, 0, 1, 1), 1) << LastReply();
    ASSERT_EQ(Vaskor_EnviaBuffer("\r\n"), 1) << LastReply();
    ASSERT_EQ(Vaskor_AcionaGuilhotina(1), 1) << LastReply();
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
        UsePort(QueueUri(kQueue));
    }

    std::string QueueUri(const std::string& queue) const {
        return "cups://" + cups_->Server() + "/" + queue;
    }

    void UsePort(const std::string& value, const std::string& printerKeys = "") const {
        ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" + value + "\n[Impressora]\n" +
                   printerKeys);
    }

    void Admin(const QString& program) const {
        const std::optional<std::string> failed = cups_->Admin(program, {kQueue});
        ASSERT_FALSE(failed) << *failed;
    }

    IniBesideExecutable ini_;
    std::unique_ptr<PrinterProcess> printer_;
    std::unique_ptr<PrivateCups> cups_;
};

TEST_F(CupsQueue, BytesReachThePrinterUntouchedAndInOrder) {
    TemporaryFolder folder;
    UsePort("arquivo:" + folder.File("captura.bin"));
    printAccentedReceipt();
    const std::string expected = vaskor::test::ReadFile(folder.File("captura.bin"));

    UsePort(QueueUri(kQueue));
    printAccentedReceipt();
    EXPECT_EQ(LastReply(), "Corte total enviado para COM1 (" + QueueUri(kQueue) + ")");
    const QString png = printer_->WaitForReceipt();
    ASSERT_FALSE(png.isEmpty());
    EXPECT_EQ(rawBytesOf(png), expected);
    EXPECT_EQ(Transcript(png).substr(0, std::strlen("Ação, pão, Ç\n")), "Ação, pão, Ç\n");
}

TEST_F(CupsQueue, EachCallIsOneJobNamedAfterItsEntryPoint) {
    printAccentedReceipt();
    ASSERT_FALSE(printer_->WaitForReceipt().isEmpty());
    EXPECT_EQ(jobNames(cups_->Port()),
              (std::vector<std::string>{"Vaskor_EnviaBufferFormatado", "Vaskor_EnviaBuffer",
                                        "Vaskor_AcionaGuilhotina"}));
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
        ASSERT_EQ(Vaskor_ConfiguraCodigoBarras(80, 2, 2, 0, 0), 1) << LastReply();
        ASSERT_EQ(printBarcode(sample.name, sample.data), 1) << LastReply();
        Vaskor_AcionaGuilhotina(1);
        const QString png = printer_->WaitForReceipt();
        QString error;
        EXPECT_EQ(ReadBarcodes(png, sample.reader, &error),
                  QStringList{QString::fromStdString(sample.decoded)})
            << error.toStdString() << Transcript(png);
    }
    ASSERT_EQ(Vaskor_ImprimeCodigoBarrasQRCODE(49, 4, QrSample().c_str()), 1) << LastReply();
    Vaskor_AcionaGuilhotina(1);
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

    ASSERT_EQ(Vaskor_ImprimeCupomSATCompleto(xml.toUtf8().constData()), 1) << LastReply();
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
    EXPECT_EQ(Vaskor_VerificaOnLine(), 2) << LastReply();
    EXPECT_EQ(Vaskor_EnviaBuffer("antes\r\n"), 0);
    const std::string reply = LastReply();
    EXPECT_TRUE(contains(reply, "fila recibos esta parada no CUPS " + cups_->Server())) << reply;
    EXPECT_TRUE(contains(reply, "cupsenable recibos")) << reply;

    Admin("cupsenable");
    EXPECT_EQ(Vaskor_VerificaOnLine(), 1) << LastReply();
    ASSERT_EQ(Vaskor_EnviaBuffer("depois\r\n"), 1) << LastReply();
    Vaskor_AcionaGuilhotina(1);
    EXPECT_EQ(Transcript(printer_->WaitForReceipt()).substr(0, 7), "depois\n");
}

TEST_F(CupsQueue, AQueueThatRefusesJobsSaysHowToAcceptThem) {
    Admin("cupsreject");
    EXPECT_EQ(Vaskor_EnviaBuffer("texto\r\n"), 0);
    EXPECT_TRUE(contains(LastReply(), "cupsaccept recibos")) << LastReply();
    EXPECT_EQ(Vaskor_VerificaOnLine(), 2) << LastReply();
}

TEST_F(CupsQueue, AnUnknownQueueGivesZeroAndNamesServerAndQueue) {
    UsePort(QueueUri("nada"));
    const std::string expected = "COM1 (" + QueueUri("nada") +
                                 "): a fila nada nao existe no CUPS " + cups_->Server() +
                                 "; confira o nome com lpstat -p";
    EXPECT_EQ(Vaskor_EnviaBuffer("texto\r\n"), 0);
    EXPECT_EQ(LastReply(), expected);
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_EQ(LastReply(), expected);
}

TEST_F(CupsQueue, TheDrawerCannotBeReadThroughAQueue) {
    EXPECT_EQ(Vaskor_VerificaEstadoGaveta(), 0);
    EXPECT_TRUE(contains(LastReply(), "gaveta")) << LastReply();
    EXPECT_EQ(Vaskor_VerificaFimPapel(), 1) << LastReply();
    EXPECT_EQ(Vaskor_VerificaPoucoPapel(), 1) << LastReply();
}

// libcups on its own asks for the password on the program's terminal, and waits for it.
// A program run from a terminal (here a pseudo-terminal of its own) must get the reply at
// once, and nothing must appear on that terminal.
TEST_F(CupsQueue, AQueueThatWantsAPasswordIsRefusedWithoutAsking) {
    UsePort(QueueUri(kQueueWithPassword));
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
    program.start(PRINT_ONCE, {"texto"});
    const bool finished = program.waitForFinished(10000);
    std::array<char, 256> shown{};
    const ssize_t length = read(terminal, shown.data(), shown.size() - 1);
    close(terminal);
    ASSERT_TRUE(finished) << "waits for a password: " << shown.data();
    EXPECT_LE(length, 0) << shown.data();
    const std::string reply = program.readAllStandardOutput().toStdString();
    EXPECT_TRUE(contains(reply, "0 COM1 (" + QueueUri(kQueueWithPassword) + "): o CUPS " +
                                    cups_->Server() + " pede senha para a fila com-senha"))
        << reply;
}

TEST_F(CupsQueue, TheLocalServerIsTheOneLibcupsIsSetTo) {
    setenv("CUPS_SERVER", cups_->Server().c_str(), 1);
    cupsSetServer(nullptr); // forget the server this thread may have looked up before
    UsePort(std::string("cups:") + kQueue);
    ASSERT_EQ(Vaskor_EnviaBuffer("local\r\n"), 1) << LastReply();
    Vaskor_AcionaGuilhotina(1);
    EXPECT_EQ(Transcript(printer_->WaitForReceipt()).substr(0, 6), "local\n");

    UsePort("cups:nada");
    EXPECT_EQ(Vaskor_EnviaBuffer("texto\r\n"), 0);
    EXPECT_TRUE(contains(LastReply(), "nao existe no CUPS " + cups_->Server())) << LastReply();
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

// The server refuses a job over its size limit and closes the connection, often while the
// job is still being written: the rest of the write meets a closed socket, which must
// neither end the program with SIGPIPE nor leave libcups' choice to ignore that signal in
// place of the program's. Where the server cuts in varies, so the job is tried a few times.
TEST_F(CupsQueue, AJobTheServerCutsOffGivesZeroAndTheProgramLivesOn) {
    const std::string job(8 * kMaxRequestSize, 'A');
    for (int attempt = 0; attempt < 10; ++attempt) {
        EXPECT_EQ(Vaskor_EnviaBufferTam(job.data(), static_cast<int32_t>(job.size())), 0);
        EXPECT_TRUE(contains(LastReply(), "o trabalho para a fila recibos")) << LastReply();
    }
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// A server nobody answers on: the address is taken, nothing listens.
TEST_F(CupsQueue, AServerThatIsNotThereGivesZero) {
    const LoopbackSocket taken = BindLoopback();
    ASSERT_NE(taken.port, 0);
    const std::string server = "127.0.0.1:" + std::to_string(taken.port);
    UsePort("cups://" + server + "/recibos");
    EXPECT_EQ(Vaskor_EnviaBuffer("texto\r\n"), 0);
    EXPECT_TRUE(contains(LastReply(), "sem conexao com o CUPS " + server)) << LastReply();
    close(taken.fd);
}

// A server whose accept queue is full drops further connection requests unanswered, as one
// off the network would: connecting gives up after TempoResposta, however long a job may take.
TEST_F(CupsQueue, AServerThatNeverTakesTheConnectionGivesZeroWithinTheResponseTime) {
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
    UsePort("cups://" + server + "/recibos", "TempoResposta=200\nTempoEscrita=60000\n");
    EXPECT_EQ(Vaskor_EnviaBuffer("texto\r\n"), 0);
    EXPECT_TRUE(contains(LastReply(), "o CUPS " + server + " nao respondeu em 200 ms"))
        << LastReply();
    for (int fd : fillers) {
        close(fd);
    }
    close(full.fd);
}

// A server that takes the connection and never answers: each call ends at its deadline.
TEST_F(CupsQueue, AServerThatNeverAnswersGivesZeroAtTheDeadline) {
    const LoopbackSocket silent = BindLoopback();
    ASSERT_EQ(listen(silent.fd, 8), 0);
    const std::string server = "127.0.0.1:" + std::to_string(silent.port);
    UsePort("cups://" + server + "/recibos", "TempoResposta=300\nTempoEscrita=800\n");

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Vaskor_EnviaBuffer("texto\r\n"), 0);
    EXPECT_TRUE(contains(LastReply(), "o CUPS " + server + " nao respondeu em 800 ms"))
        << LastReply();
    EXPECT_EQ(Vaskor_VerificaOnLine(), 0);
    EXPECT_TRUE(contains(LastReply(), "nao respondeu em 300 ms")) << LastReply();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    close(silent.fd);
}

// libcups waits a fixed second for a silent server's go-ahead, whatever the deadline: the
// connection is shut down at the deadline instead, so no call outlasts it by that second.
TEST_F(CupsQueue, NoCallWaitsForASilentServerPastItsDeadline) {
    const LoopbackSocket silent = BindLoopback();
    ASSERT_EQ(listen(silent.fd, 8), 0);
    UsePort("cups://127.0.0.1:" + std::to_string(silent.port) + "/recibos",
            "TempoResposta=200\nTempoEscrita=200\n");
    for (int32_t (*call)() : {Vaskor_AcionaGaveta, Vaskor_VerificaOnLine}) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(call(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900))
            << LastReply();
        EXPECT_TRUE(contains(LastReply(), "nao respondeu em 200 ms")) << LastReply();
    }
    close(silent.fd);
}

} // namespace
} // namespace vaskor::cups::test
