// SPDX-License-Identifier: MIT
// kill -9 at random moments while clients queue jobs and the printer prints them: after each
// restart every job a client was told of is there and prints, and none prints twice but the
// one receipt that was being sent, which prints again whole and says so.

#include "support/Base64.h"
#include "tests/service/ServiceHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <thread>

namespace vaskor::service::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// The main test plays one round more than this, and it also caps the duplicates: each restart may
// repeat one receipt at most.
constexpr int kKills = 5;
constexpr int kClients = 2;
// Each client sleeps this long after each job, so a 1200 ms round holds at most 30 jobs per
// client. Six rounds with two clients stay within 360 jobs, under the 500 the test asks for in one
// listing.
constexpr auto kBetweenJobs = 40ms;

// Every "JOB-n" the printer printed, with how often.
std::map<int, int> printedMarkers(const QString& folder) {
    std::map<int, int> count;
    const std::regex marker("JOB-([0-9]+)");
    for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString())) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        const std::string text = vaskor::test::ReadFile(entry.path());
        // The iterator points into the text and the regex, so both must be named objects that
        // outlive the loop. The digits match greedily: "JOB-12" counts for 12 and not for 1.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
             it != std::sregex_iterator(); ++it) {
            ++count[std::stoi((*it)[1].str())];
        }
    }
    return count;
}

// The number of a job ties everything together: it makes the marker, the idempotency key and the
// index in both result sets. Run hands out new numbers, and Retry sends the unanswered ones again
// under the same number. The client threads share the counter, which is atomic, and the results,
// which mutex_ guards.
class Load {
  public:
    Load(Shop& shop, std::string token) : shop_(shop), token_(std::move(token)) {}

    // Clients queue jobs until the time is up; a job whose answer never came is kept to be
    // sent again with its key, as a careful client does.
    void Run(std::chrono::milliseconds during) {
        // All clients share one deadline. It is checked only before a job, so a submission begun
        // just in time may end after it.
        const auto until = std::chrono::steady_clock::now() + during;
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([this, until] {
                while (std::chrono::steady_clock::now() < until) {
                    // The counter is never reset between rounds, so a number stands for one job
                    // through the whole test.
                    submit(next_++);
                    std::this_thread::sleep_for(kBetweenJobs);
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
    }
    void Retry() {
        std::set<int> unanswered;
        {
            // The set is emptied under a lock that ends before the loop, because submit takes the
            // same mutex and would deadlock. A job that fails again goes into the fresh
            // unanswered_, not into the set being walked.
            std::lock_guard lock(mutex_);
            unanswered.swap(unanswered_);
        }
        for (int n : unanswered) {
            submit(n);
        }
    }
    std::map<int, std::string> Accepted() {
        std::lock_guard lock(mutex_);
        return accepted_;
    }
    std::set<int> Unanswered() {
        std::lock_guard lock(mutex_);
        return unanswered_;
    }

  private:
    void submit(int n) {
        const std::string marker = "JOB-" + std::to_string(n);
        // The s suffix keeps the zero byte at the end of the payload, where a plain literal would
        // be cut. "JOB-7" thus sends nine bytes. Text and key depend on n alone, so a resend is
        // identical.
        const Answer answer = shop_.Submit(
            token_, {{"kind", "raw"}, {"data", EncodeBase64(marker + "\n\x1D\x56\x00"s)}}, "CAIXA",
            {{"Idempotency-Key", marker}});
        // The lock is taken after the request, so that one client waiting for its answer does not
        // hold up the other.
        std::lock_guard lock(mutex_);
        if (answer.status == 202 || answer.status == 200) {
            accepted_[n] = answer.JsonBody().value("id", "");
        } else {
            unanswered_.insert(n);
        }
    }

    // Held by reference, so the Shop must outlive the Load; the test declares it first.
    Shop& shop_;
    std::string token_;
    std::atomic<int> next_{0};
    std::mutex mutex_;
    // Job number to the id the service answered with, which is how a printed marker is matched to
    // its job record.
    std::map<int, std::string> accepted_;
    std::set<int> unanswered_;
};

TEST(Kill, KilledAtRandomMomentsItLosesNothingAndPrintsNothingTwiceButTheInterruptedReceipt) {
    Shop shop;
    const std::string token = shop.Token("carga", "imprimir,bruto");
    const std::string admin = shop.Token("auditoria", "admin");
    // The trace shows the seed with a failure. Using it again repeats the lengths of the rounds,
    // though not the timing of the threads.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    Load load(shop, token);
    // Rounds 0 to 4 end in a kill and a restart; round 5 has none. The service must be up again
    // before Retry, or the resent jobs would stay unanswered.
    for (int round = 0; round <= kKills; ++round) {
        load.Run(std::chrono::milliseconds(std::uniform_int_distribution(200, 1200)(random)));
        if (round < kKills) {
            shop.Service().Kill();
            ASSERT_TRUE(shop.Service().Start()) << shop.Service().Errors();
        }
        load.Retry();
    }
    // A job still unanswered could have been printed without being in accepted, and the last check
    // below would then blame the service for it.
    ASSERT_TRUE(load.Unanswered().empty());
    const std::map<int, std::string> accepted = load.Accepted();
    // With hardly any jobs the checks below would pass while proving little.
    ASSERT_GT(accepted.size(), 20u);

    std::map<std::string, Json> jobs;
    const auto deadline = std::chrono::steady_clock::now() + 180s;
    while (jobs.size() < accepted.size() && std::chrono::steady_clock::now() < deadline) {
        // Each poll starts afresh, so jobs holds a single listing. The loop also ends when there
        // are more printed jobs than accepted ones, and the equality check then fails.
        jobs.clear();
        for (const Json& job : shop.Get(admin, "/v1/jobs?state=printed&limit=500").JsonBody()) {
            jobs[job.value("id", "")] = job;
        }
        std::this_thread::sleep_for(200ms);
    }
    ASSERT_EQ(jobs.size(), accepted.size()) << "jobs accepted but not printed";
    shop.Printer().Stop();

    const std::map<int, int> printed = printedMarkers(shop.Printer().OutputFolder());
    int twice = 0;
    for (const auto& [n, id] : accepted) {
        // This stops the test before jobs[id] below, which would add an empty entry for a missing
        // id.
        ASSERT_TRUE(jobs.contains(id)) << "JOB-" << n << " lost";
        const int times = printed.contains(n) ? printed.at(n) : 0;
        EXPECT_GE(times, 1) << "JOB-" << n << " never printed";
        EXPECT_LE(times, 2) << "JOB-" << n;
        // A second printing is allowed only if the job record owns up to it, by its flag and by
        // its text, "printed again whole".
        if (times == 2) {
            ++twice;
            EXPECT_TRUE(jobs[id].value("interrupted", false))
                << "JOB-" << n << " twice: " << jobs[id].dump();
            EXPECT_NE(jobs[id].value("detail", "").find("impresso de novo inteiro"),
                      std::string::npos);
        }
    }
    EXPECT_LE(twice, kKills);
    // The opposite direction: a marker on paper must belong to a job some client got an id for.
    for (const auto& [n, times] : printed) {
        EXPECT_TRUE(accepted.contains(n)) << "JOB-" << n << " printed but no client was told of it";
    }
}

// A printer on TCP that holds what is sent to it: one that does not read (a job to it stalls
// in the middle), or one whose connections wait unaccepted (a job to it stalls before its
// first byte), until it is let go and takes everything.
class HeldPrinter {
  public:
    explicit HeldPrinter(bool acceptsConnections) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one; getsockname then writes it back
        // into address for the fillers and PortValue.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The buffer size is set on the listener because accepted sockets inherit it.
        if (acceptsConnections) {
            const int receive = 4096; // small windows, so a large job stalls soon
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive);
        } else {
            for (int& filler : fillers_) { // the accept queue full: later connections wait
                // Non-blocking, since a connect to a full queue would otherwise hang the
                // constructor.
                filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            }
        }
        holding_ = acceptsConnections;
        if (acceptsConnections) {
            taker_ = std::thread([this] { take(); });
        }
    }
    ~HeldPrinter() {
        // The order matters: Release frees the taker from its holding loop, shutdown makes its
        // accept fail, and the descriptor is closed only once the thread has ended. A peer that
        // keeps its connection open keeps the join waiting.
        Release();
        ::shutdown(listener_, SHUT_RDWR);
        if (taker_.joinable()) {
            taker_.join();
        }
        ::close(listener_);
    }
    std::string PortValue() const { return "tcp://127.0.0.1:" + std::to_string(port_); }
    // From now on every connection is taken and read to its end.
    void Release() {
        // The test and the destructor both call this; the second call must not start another
        // taker.
        if (released_.exchange(true)) {
            return;
        }
        for (int& filler : fillers_) { // they end at once, leaving room for what waited
            ::close(std::exchange(filler, -1));
        }
        // An accepting printer already has its taker, which sees the flag. Otherwise it starts
        // here, with the flag set, so it never holds.
        if (!taker_.joinable()) {
            taker_ = std::thread([this] { take(); });
        }
    }
    std::size_t Received() const { return received_; }
    // Counted at accept, before anything is read. Fillers that reached the queue may be counted
    // too, so the number is exact only for a printer that accepts from the start.
    std::size_t Connections() const { return connections_; }

  private:
    // Connections are served one after another: the next is accepted only when the last has been
    // read to its end.
    void take() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            ++connections_;
            while (!released_) {
                std::this_thread::sleep_for(20ms); // holding: nothing is read
            }
            std::array<char, 65536> buffer{};
            // End of stream and a read error both end the loop. Bytes add up over all connections,
            // including what a killed sender had got through.
            for (ssize_t got; (got = ::read(connection, buffer.data(), buffer.size())) > 0;) {
                received_ += static_cast<std::size_t>(got);
            }
            ::close(connection);
        }
    }

    int listener_ = -1;
    std::array<int, 4> fillers_{-1, -1, -1, -1};
    uint16_t port_ = 0;
    bool holding_ = false;
    std::atomic<bool> released_{false};
    std::atomic<std::size_t> received_{0};
    std::atomic<std::size_t> connections_{0};
    std::thread taker_;
};

TEST(Kill, AtStartAReceiptThatWasBeingSentPrintsAgainWholeAndADrawerPulseNever) {
    vaskor::test::TemporaryFolder folder;
    // Both printers are declared before the service, so they are destroyed after it.
    HeldPrinter stalled(true);
    HeldPrinter unanswered(false);
    const std::string ini = folder.File("VASKOR.INI");
    // The profile says these printers give no status, so a job goes to them at once.
    vaskor::test::WriteFile(ini, "[Portas]\nCAIXA=" + stalled.PortValue() +
                                     "\nGAVETA=" + unanswered.PortValue() +
                                     "\n[Impressora]\nStatus=nao\nTempoEscrita=60000\n");
    ServiceProcess service(ini, folder.File("state"));
    ASSERT_TRUE(service.Start()) << service.Errors();
    const std::string token = [&] {
        const std::string out =
            service.Admin({"token", "add", "balcao", "--escopos", "imprimir,bruto,gaveta"}).second;
        // The token is the first line of the output; the rest is dropped.
        return out.substr(0, out.find('\n'));
    }();
    // 2 << 20 is 2,097,152 bytes, far more than the small receive buffer takes, so the job is
    // still being sent when the kill comes.
    const std::string receipt(2 << 20, 'R');
    const auto submit = [&](const std::string& printer, const Json& job) {
        const Answer answer =
            Send(service.Port(), "POST", "/v1/printers/" + printer + "/jobs",
                 Bearer(token, {{"Content-Type", "application/json"}}), job.dump());
        EXPECT_EQ(answer.status, 202) << answer.body;
        return answer.JsonBody().value("id", "");
    };
    const std::string raw = submit("CAIXA", {{"kind", "raw"}, {"data", EncodeBase64(receipt)}});
    const std::string drawer = submit("GAVETA", {{"kind", "drawer"}});
    const auto state = [&](const std::string& id) {
        return Send(service.Port(), "GET", "/v1/jobs/" + id, Bearer(token)).JsonBody();
    };
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The kill proves something only if both jobs are under way, so the test waits for that and
    // asserts it afterwards.
    while ((state(raw).value("state", "") != "printing" ||
            state(drawer).value("state", "") != "printing") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(state(raw).value("state", ""), "printing");
    ASSERT_EQ(state(drawer).value("state", ""), "printing");
    service.Kill();
    // Released while the service is down, so the restarted service finds printers that read.
    stalled.Release();
    unanswered.Release();
    ASSERT_TRUE(service.Start()) << service.Errors();

    // An empty object, so that value() works before the first answer is in.
    Json again = Json::object();
    for (auto until = std::chrono::steady_clock::now() + 30s;
         again.value("state", "") != "printed" && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms)) {
        again = state(raw);
    }
    EXPECT_EQ(again.value("state", ""), "printed") << again.dump();
    EXPECT_TRUE(again.value("interrupted", false));
    EXPECT_NE(again.value("detail", "").find("impresso de novo inteiro"), std::string::npos);
    EXPECT_GE(stalled.Received(), receipt.size()); // whole the second time, after the part before
    // One connection before the kill and one after; a third would mean one more sending.
    EXPECT_EQ(stalled.Connections(), 2u);

    const Json pulse = state(drawer);
    EXPECT_EQ(pulse.value("state", ""), "interrupted") << pulse.dump();
    EXPECT_NE(pulse.value("detail", "").find("nao e repetido"), std::string::npos);
    // Gives a late resend time to arrive. The fillers send no bytes, so any byte received would
    // come from the service.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(unanswered.Received(), 0u) << "the pulse was sent again";
    EXPECT_NE(service.Errors().find("marked interrupted"), std::string::npos);
}

} // namespace
} // namespace vaskor::service::test
