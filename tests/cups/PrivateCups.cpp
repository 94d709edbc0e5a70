// SPDX-License-Identifier: MIT
#include "tests/cups/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vaskor::cups::test {

namespace {

// Runs a cupsd that belongs to one test. The constructor takes a free port, writes both
// configuration files, starts the daemon and waits until it accepts a connection; the destructor
// stops it. port_ doubles as the failure flag: a failed step sets it to 0, which makes Running()
// false, so a test checks that before it adds queues. Admin and AddRawQueue reach the daemon
// through Server(), which is built from the same port.
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";
// In milliseconds, and counted afresh for each wait: the constructor may spend 20 s on starting
// the process and another 20 s on waiting for it to listen.
constexpr int kStartMs = 20000;

// A port nobody listens on at this moment.
uint16_t freeLoopbackPort() {
    // The socket is closed before returning because cupsd has to bind this port itself. When no
    // port could be bound the result is 0, which the constructor treats as a failure.
    const LoopbackSocket bound = BindLoopback();
    close(bound.fd);
    return bound.port;
}

// cupsd started by root refuses to run its jobs as root: they run as lp, which must be able
// to reach the folders. Started by anyone else, it runs as that user.
QString runAs() {
    if (geteuid() != 0) {
        return {};
    }
    // The text goes in front of the other cups-files.conf directives, so it has to end with a
    // newline.
    return "User lp\nGroup lp\nSystemGroup root\n";
}

bool writeFile(const QString& path, const QString& content) {
    QFile file(path);
    // QFile::write counts bytes, so the comparison uses the UTF-8 size: an accented letter is one
    // character in the QString but two bytes in the file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content.toUtf8()) == content.toUtf8().size();
}

} // namespace

// sin_port stays 0, which asks the kernel for any free port, and getsockname reads back the one it
// chose. The socket is bound but not listening; the caller owns fd and has to close it. If either
// call fails, port stays 0.
LoopbackSocket BindLoopback() {
    LoopbackSocket bound{socket(AF_INET, SOCK_STREAM, 0), 0};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(bound.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(bound.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // The address holds the port in network byte order, while the rest of the code uses it as
        // a plain number.
        bound.port = ntohs(address.sin_port);
    }
    return bound;
}

std::optional<std::string> PrivateCups::Unavailable() {
    for (const char* needed : {kCupsd, kSocketBackend}) {
        if (!std::filesystem::exists(needed)) {
            return std::string(needed) +
                   " is missing: install cups-daemon and cups (scripts/packages.txt)";
        }
    }
    return std::nullopt;
}

// The port is chosen before the body runs because writeConfiguration puts it in the Listen line.
PrivateCups::PrivateCups() : port_(freeLoopbackPort()) {
    if (!folder_.isValid() || port_ == 0 || !writeConfiguration()) {
        port_ = 0;
        return;
    }
    const QString root = folder_.filePath("root");
    process_.setProgram(kCupsd);
    // -f keeps cupsd in the foreground, so process_ follows the daemon itself. If it detached, the
    // destructor would have no process to signal.
    process_.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that dies (a crash, a signal) takes its cupsd with it.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    // waitForStarted only tells that the program was launched; the port opens later, once cupsd
    // has read its configuration.
    if (!process_.waitForStarted(kStartMs) || !waitUntilListening()) {
        port_ = 0;
    }
}

PrivateCups::~PrivateCups() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    process_.terminate(); // SIGTERM to this cupsd's pid only
    // The daemon has to be gone before the members are destroyed: folder_ is declared before
    // process_, so it is removed last, when nothing writes to it any more.
    if (!process_.waitForFinished(kStartMs)) {
        process_.kill();
        process_.waitForFinished(kStartMs);
    }
}

bool PrivateCups::writeConfiguration() const {
    const QDir top(folder_.path());
    for (const char* sub : {"root", "spool", "spool/tmp", "cache", "state", "log"}) {
        if (!top.mkpath(sub)) {
            return false;
        }
    }
    // lp has to pass through the temporary folder to the spool; cupsd sets the rest.
    QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    // One arg() call replaces every %1, so all these paths land in the temporary folder; only
    // ServerBin and DataDir point at the installed CUPS.
    const QString files = runAs() + QString("ServerRoot %1/root\n"
                                            "RequestRoot %1/spool\n"
                                            "TempDir %1/spool/tmp\n"
                                            "CacheDir %1/cache\n"
                                            "StateDir %1/state\n"
                                            "ErrorLog %1/log/error_log\n"
                                            "AccessLog %1/log/access_log\n"
                                            "PageLog %1/log/page_log\n"
                                            "Printcap %1/printcap\n"
                                            "ServerBin /usr/lib/cups\n"
                                            "DataDir /usr/share/cups\n")
                                        .arg(top.path());
    // Each arg() fills the lowest marker left, so the order of the calls matters, not the order in
    // the text: port, queue name, then size (1 << 20 = 1048576 bytes). The default policy asks for
    // no login, which lets Admin manage queues; the password is tied to the path of one queue.
    const QString server = QString("Listen 127.0.0.1:%1\n"
                                   "LogLevel info\n"
                                   "Browsing No\n"
                                   "WebInterface No\n"
                                   "MaxRequestSize %3\n"
                                   "<Location />\n"
                                   "  Order allow,deny\n"
                                   "  Allow all\n"
                                   "</Location>\n"
                                   "<Location /printers/%2>\n"
                                   "  AuthType Basic\n"
                                   "  Require valid-user\n"
                                   "</Location>\n"
                                   "<Policy default>\n"
                                   "  <Limit All>\n"
                                   "    Order deny,allow\n"
                                   "    Allow all\n"
                                   "  </Limit>\n"
                                   "</Policy>\n")
                               .arg(port_)
                               .arg(kQueueWithPassword)
                               .arg(kMaxRequestSize);
    return writeFile(top.filePath("root/cups-files.conf"), files) &&
           writeFile(top.filePath("root/cupsd.conf"), server);
}

// A refused connection fails at once, so the 50 ms pause keeps the loop from spinning. If each
// probe used its full 200 ms, the 20 s would allow about 80 tries.
bool PrivateCups::waitUntilListening() {
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost("127.0.0.1", port_);
        if (probe.waitForConnected(200)) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// The log file is read whole on each call, but readAll empties the process's output, so a second
// call repeats the file and adds only newer output. A log file that cannot be opened counts as
// empty.
std::string PrivateCups::Log() {
    QFile file(QDir(folder_.path()).filePath("log/error_log"));
    const QString log = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "";
    return log.toStdString() + process_.readAll().toStdString();
}

std::optional<std::string> PrivateCups::Admin(const QString& program, QStringList arguments) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(program, QStringList{"-h", QString::fromStdString(Server())} + arguments);
    // A command that never started, ran out of time, crashed or returned a nonzero code counts as
    // failed. The exit code means something only after a normal exit, hence the check before it.
    if (command.waitForFinished(kStartMs) && command.exitStatus() == QProcess::NormalExit &&
        command.exitCode() == 0) {
        return std::nullopt;
    }
    return program.toStdString() + " failed: " + command.readAll().toStdString();
}

// The order matters to lpadmin: -E after -p enables the queue and makes it accept jobs, while
// before it the same option asks for encryption.
std::optional<std::string> PrivateCups::AddRawQueue(const std::string& name,
                                                    const std::string& deviceUri) {
    // Debian's lpadmin warns that raw queues are deprecated, and makes one all the same.
    return Admin("lpadmin", {"-p", QString::fromStdString(name), "-E", "-v",
                             QString::fromStdString(deviceUri), "-m", "raw"});
}

} // namespace vaskor::cups::test
