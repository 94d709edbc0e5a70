// SPDX-License-Identifier: MIT
// vaskor-service under load, as a till's clients load it: the real service process with
// virtual printers behind it, clients on loopback keep-alive connections.
//   1. jobs accepted a second by 32 clients, every one committed to disk before its 202, and
//      the accept latency (median, 99th percentile), on a printer that is off line so that
//      only the accepting is timed;
//   2. a burst of 1,000 jobs on one printer: all printed, in order, none twice, in how long,
//      against the same jobs sent straight to a virtual printer (the printer's own time);
//   3. the service's memory, idle and under load.
// Figures, never pass or fail.

#include "support/Base64.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Spawns virtual printers and the service as child processes and learns their ports from the lines
// they print. An access token is then obtained by running the service binary a second time on the
// same settings and state. Two loads follow in turn: many connections posting for a fixed time to
// a printer that is off line, then one connection posting a numbered burst whose printed order can
// be checked. Last, the same number of jobs goes straight to a third printer, giving the time the
// service's own is compared with. Startup order matters, since the settings need the printers'
// ports and the requests need the service's port and token.
extern char** environ;

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClients = 32;
constexpr auto kLoadTime = 5s;
constexpr int kBurst = 1000;
// The length is given because the last byte is zero: built from the literal alone, the string
// would end before it.
const std::string kCut = std::string("\x1D\x56\x00", 3);

// A child process whose standard output is read line by line.
class Child {
  public:
    explicit Child(const std::vector<std::string>& arguments) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child before the program starts: its output goes into the pipe,
        // and the read end, which only the parent uses, is closed there.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // The pointers refer to the strings in arguments, so these must stay alive and unchanged
        // until posix_spawn has returned; the list has to end in a null pointer.
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::perror(argv[0]);
            std::exit(1);
        }
        // The parent's copy of the write end is closed next; while it stayed open, read would
        // never report the end of the output after the child ended.
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        out_ = pipeFds[0];
    }
    ~Child() {
        Stop();
        ::close(out_);
    }

    // The next line; nothing when none came in time or the process ended.
    std::optional<std::string> Line(std::chrono::milliseconds most = 30s) {
        // One deadline covers the whole call, however many reads a line takes to arrive.
        const auto deadline = Clock::now() + most;
        for (;;) {
            // Looks at what is already held before waiting, as one read may bring several lines:
            // "a\nb\n" returns "a" now and leaves "b\n" for the next call, which then needs no
            // poll.
            if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd wait{out_, POLLIN, 0};
            // The time left is tested first because poll takes a negative timeout as waiting
            // without end.
            if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                return std::nullopt;
            }
            char buffer[4096];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            // At the end of the output, text without a closing newline stays in pending_ and is
            // not returned.
            if (got <= 0) {
                return std::nullopt;
            }
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    std::optional<std::string> LineStarting(const std::string& prefix,
                                            std::chrono::milliseconds most = 30s) {
        // Lines that don't match are read and dropped, so callers must ask for lines in the order
        // the process prints them. The time limit starts anew with each line.
        while (std::optional<std::string> line = Line(most)) {
            if (line->starts_with(prefix)) {
                return line;
            }
        }
        return std::nullopt;
    }
    pid_t Pid() const { return pid_; }
    void Stop() {
        // The guard lets Stop be called by hand and again by the destructor; without it the second
        // call would pass -1 to kill, which signals every process it may. The waitpid that follows
        // blocks until the child has ended.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    // Bytes read but not yet returned as lines, kept from one call to the next.
    std::string pending_;
};

// Takes the number after the last colon, so a line ending in ":40123" gives 40123 whatever colons
// the address has. Throws when no number follows.
uint16_t portOf(const std::string& line) {
    return static_cast<uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
}

struct Printer {
    explicit Printer(const fs::path& folder, const std::vector<std::string>& extra = {})
        : folder(folder), process([&] {
              // Port 0 has the system pick a free port, so several printers can run side by side;
              // the number is then read from the printer's "listening" line.
              std::vector<std::string> arguments{
                  VASKOR_VIRTUAL_PRINTER, "--port",      "0", "--out",
                  folder.string(),        "--settle-ms", "0"};
              arguments.insert(arguments.end(), extra.begin(), extra.end());
              return arguments;
          }()) {
        port = portOf(*process.LineStarting("listening tcp "));
        process.LineStarting("ready");
    }
    // Until count receipts were announced; when the last one was.
    Clock::time_point WaitForReceipts(int count) {
        // Counts lines, not receipt numbers. Receipts announced before the call are still waiting
        // in the pipe and count too, so a caller may send all its jobs first.
        for (int seen = 0; seen < count;) {
            if (!process.LineStarting("receipt ", 120s)) {
                std::fprintf(stderr, "the printer stopped after %d receipts\n", seen);
                std::exit(1);
            }
            ++seen;
        }
        return Clock::now();
    }

    fs::path folder;
    Child process;
    uint16_t port = 0;
};

// One keep-alive connection to the service.
class Client {
  public:
    explicit Client(uint16_t port) : socket_(io_), host_("127.0.0.1:" + std::to_string(port)) {
        socket_.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    }
    // The status, or 0 when the connection failed.
    int Send(http::verb method, const std::string& target, const std::string& token,
             const std::string& body, std::string* answer = nullptr) {
        http::request<http::string_body> request{method, target, 11};
        request.set(http::field::host, host_);
        request.set(http::field::authorization, "Bearer " + token);
        request.set(http::field::content_type, "application/json");
        request.body() = body;
        // Sets Content-Length from the body, so it must come after the body is assigned.
        request.prepare_payload();
        beast::error_code error;
        http::write(socket_, request, error);
        http::response<http::string_body> response;
        http::read(socket_, buffer_, response, error);
        if (error) {
            return 0;
        }
        if (answer) {
            *answer = response.body();
        }
        return static_cast<int>(response.result_int());
    }

  private:
    // Declared before the socket, which is built on it and must be destroyed first.
    net::io_context io_;
    tcp::socket socket_;
    std::string host_;
    // Outlives each call because a read may take in bytes beyond the current response, which the
    // next read on this connection needs.
    beast::flat_buffer buffer_;
};

// Base64 lets the newline and the cut's control bytes travel inside JSON, and its alphabet needs
// no escaping there.
std::string rawJob(const std::string& marker) {
    return R"({"kind":"raw","data":")" + vaskor::EncodeBase64(marker + "\n" + kCut) + R"("})";
}

long kibibytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // A line such as "VmRSS:   5120 kB" gives 5120: stol skips the blanks after the colon and
        // stops before the unit. The result is 0 when the process is gone or has no such field.
        if (line.starts_with(field + ":")) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

double ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Latencies hold accepted jobs only and are in ascending order once acceptUnderLoad returns, as
// percentile needs.
struct Accepting {
    std::size_t accepted = 0;
    std::size_t refused = 0;
    std::vector<double> latencies; // ms
    long rssKiB = 0;               // the most seen meanwhile
};

Accepting acceptUnderLoad(uint16_t port, const std::string& token, pid_t service) {
    Accepting result;
    std::mutex mutex;
    std::atomic<bool> loading{true};
    // Writes rssKiB without the mutex: no other thread touches that field until the watcher has
    // been joined.
    std::thread watcher([&] {
        while (loading) {
            result.rssKiB = std::max(result.rssKiB, kibibytes(service, "VmRSS"));
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto until = Clock::now() + kLoadTime;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // Each client sends its next job only after the last was answered, so at most kClients
        // requests are under way at once. Results gather in the thread's own variables and are
        // merged under the lock at the end, which keeps waiting for the mutex out of the timings.
        clients.emplace_back([&, c] {
            Client client(port);
            std::vector<double> mine;
            std::size_t refused = 0;
            for (int n = 0; Clock::now() < until; ++n) {
                const std::string body =
                    rawJob("FILA-" + std::to_string(c) + "-" + std::to_string(n));
                // Taken after the body is built, so that only the round trip is timed.
                const auto start = Clock::now();
                const int status =
                    client.Send(http::verb::post, "/v1/printers/FILA/jobs", token, body);
                if (status == 202) {
                    mine.push_back(ms(Clock::now() - start));
                } else {
                    // Counts every status but 202, including the 0 that Send returns for a failed
                    // connection.
                    ++refused;
                }
            }
            std::lock_guard lock(mutex);
            result.latencies.insert(result.latencies.end(), mine.begin(), mine.end());
            result.refused += refused;
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // Cleared only after all clients have finished, so memory is sampled through the whole load;
    // the join then makes rssKiB final before it is returned.
    loading = false;
    watcher.join();
    result.accepted = result.latencies.size();
    std::sort(result.latencies.begin(), result.latencies.end());
    return result;
}

// Expects ascending values and takes the one at the truncated index: of 5 values, 0.5 gives index
// 2, the third, and 0.99 gives index 4, the last. The min keeps p = 1 inside the range.
double percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty()
               ? 0
               : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * sorted.size()))];
}

// The markers the printer printed, in the order of its receipts.
std::vector<int> printedMarkers(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> transcripts;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".txt") {
            transcripts.push_back(entry.path());
        }
    }
    // Directory entries come in no set order. The sort compares names as text, so the result
    // follows the receipts only if their file names sort that way.
    std::sort(transcripts.begin(), transcripts.end());
    std::vector<int> markers;
    const std::regex marker(prefix + "-([0-9]+)");
    for (const fs::path& path : transcripts) {
        std::ifstream file(path);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        // The iterator points into text, which must therefore be a named string that outlives the
        // loop. Each match adds its number, so "RAJADA-17" yields 17 and a job printed twice
        // appears twice.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
             it != std::sregex_iterator(); ++it) {
            markers.push_back(std::stoi((*it)[1].str()));
        }
    }
    return markers;
}

// Size and position together rule out gaps, repeats and swaps: with 5 printed twice and the last
// job missing the size is still kBurst, but index 6 holds 5.
bool inOrderOnce(const std::vector<int>& markers) {
    if (markers.size() != static_cast<std::size_t>(kBurst)) {
        return false;
    }
    for (int i = 0; i < kBurst; ++i) {
        if (markers[static_cast<std::size_t>(i)] != i) {
            return false;
        }
    }
    return true;
}

// The same jobs straight to a printer, one connection each as the library sends them.
Clock::duration direct(Printer& printer) {
    const auto start = Clock::now();
    for (int n = 0; n < kBurst; ++n) {
        net::io_context io;
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), printer.port));
        net::write(socket, net::buffer("DIRETA-" + std::to_string(n) + "\n" + kCut));
        // Closing the sending side marks the end of the job; the read below then holds back the
        // next connection until the printer has answered or closed, and its error is the expected
        // outcome.
        socket.shutdown(tcp::socket::shutdown_send);
        char ignored[64];
        beast::error_code error;
        socket.read_some(net::buffer(ignored), error); // the printer closes when it has it all
    }
    return printer.WaitForReceipts(kBurst) - start;
}

} // namespace

int main() {
    // A write to a connection the other side has closed then returns an error instead of ending
    // the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    // Must be a writable array, as mkdtemp puts the name it made in place of the X's.
    char pattern[] = "/tmp/service_bench-XXXXXX";
    const fs::path work = ::mkdtemp(pattern);
    Printer queued(work / "fila", {"--offline"}); // only accepting is timed on it
    Printer burst(work / "rajada");
    Printer straight(work / "direta");
    {
        // The inner block closes the file, and so flushes it, before the service is started on it.
        // The names FILA and RAJADA set here are the ones in the request paths below.
        std::ofstream ini(work / "VASKOR.INI");
        ini << "[Portas]\nFILA=tcp://127.0.0.1:" << queued.port
            << "\nRAJADA=tcp://127.0.0.1:" << burst.port
            << "\n[Servico]\nTrabalhosNaFila=1000000\nPedidosPorMinuto=1000000\n"
            << "Conexoes=256\n";
    }
    const std::string ini = (work / "VASKOR.INI").string();
    const std::string state = (work / "state").string();
    Child service({VASKOR_SERVICE, "--ini", ini, "--state", state, "--listen", "127.0.0.1:0"});
    const uint16_t port = portOf(*service.LineStarting("listening http "));
    service.LineStarting("ready");
    Child admin({VASKOR_SERVICE, "--ini", ini, "--state", state, "token", "add", "bench",
                 "--escopos", "imprimir,bruto"});
    const std::string token = admin.Line().value_or("");
    std::this_thread::sleep_for(1s);
    // Read before the first request is sent, to compare with the figures under load.
    const long idleKiB = kibibytes(service.Pid(), "VmRSS");

    const Accepting load = acceptUnderLoad(port, token, service.Pid());
    const double seconds = std::chrono::duration<double>(kLoadTime).count();
    std::printf(
        "accepting: %zu jobs in %.0f s from %d clients: %.0f jobs/s, each committed to disk "
        "before its 202 (%zu refused)\n",
        load.accepted, seconds, kClients, load.accepted / seconds, load.refused);
    std::printf("accept latency: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms\n",
                percentile(load.latencies, 0.5), percentile(load.latencies, 0.99),
                load.latencies.empty() ? 0.0 : load.latencies.back());

    // A single connection sends the burst one job at a time, so the jobs are accepted in the order
    // of their numbers, which inOrderOnce relies on.
    Client client(port);
    const auto start = Clock::now();
    std::size_t bytes = 0;
    for (int n = 0; n < kBurst; ++n) {
        const std::string marker = "RAJADA-" + std::to_string(n);
        // Counts what the printer receives, not the JSON or its Base64: "RAJADA-7" is 8 bytes, a
        // newline and 3 for the cut, 12 in all.
        bytes += marker.size() + 1 + kCut.size();
        if (client.Send(http::verb::post, "/v1/printers/RAJADA/jobs", token, rawJob(marker)) !=
            202) {
            std::fprintf(stderr, "job %d of the burst was not accepted\n", n);
            return 1;
        }
    }
    const auto submitted = Clock::now();
    // Runs from before the first request to the last receipt, so submitting is part of it. The
    // direct run starts only afterwards, so the two don't compete for the machine.
    const Clock::duration throughService = burst.WaitForReceipts(kBurst) - start;
    const Clock::duration printerOwn = direct(straight);
    const std::vector<int> markers = printedMarkers(burst.folder, "RAJADA");
    std::printf("burst: %d jobs on one printer, queued in %.0f ms, all printed in %.0f ms "
                "(%.1f ms a job), %s\n",
                kBurst, ms(submitted - start), ms(throughService), ms(throughService) / kBurst,
                inOrderOnce(markers) ? "in order, none twice" : "NOT in order or not once each");
    // With 2,000 ms through the service and 1,500 ms direct, the share is 25 %.
    std::printf("the same jobs straight to a virtual printer: %.0f ms; the service's share %.0f%% "
                "(its status queries before and after each job, its commits)\n",
                ms(printerOwn), 100.0 * (1.0 - ms(printerOwn) / ms(throughService)));
    // 115.2 bits pass in a millisecond and a byte takes 10: the burst's 13,890 bytes need about
    // 1,206 ms.
    std::printf(
        "on a serial printer at 115200 bit/s the %zu bytes alone take %.0f ms on the wire\n", bytes,
        bytes * 10.0 / 115.2);
    // VmHWM is the peak the kernel keeps, so it also catches what fell between the watcher's
    // samples. It must be read before Stop, after which the process has no status file.
    std::printf("memory: %ld KiB idle, %ld KiB under load (VmRSS), %ld KiB at most (VmHWM)\n",
                idleKiB, load.rssKiB, kibibytes(service.Pid(), "VmHWM"));
    // Stopped before its state folder, which lies inside work, is removed.
    service.Stop();
    fs::remove_all(work);
    return 0;
}
