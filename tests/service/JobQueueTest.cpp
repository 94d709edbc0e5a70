// SPDX-License-Identifier: MIT
// The queue on a real SQLite file: order, idempotency, cancel, expiry, interruption, and
// writes from many threads at once all committed.

#include "tools/service/JobQueue.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace vaskor::service {
namespace {

using vaskor::test::TemporaryFolder;

// Exercises JobQueue directly, with no service or printer: jobs are enqueued, started and settled
// by hand, in the steps a worker would take. The helpers make a plain job for CAIXA and add it
// under a limit high enough not to interfere; tests about limits, keys or expiry change the job or
// call Enqueue themselves. Each test has its own database file, so positions count from 1 and
// purge counts are exact.
class Queue : public testing::Test {
  protected:
    NewJob job(JobKind kind, const std::string& data = "x") {
        NewJob made;
        made.printer = "CAIXA";
        made.content.kind = kind;
        made.content.data = data;
        made.tokenId = 1;
        // The data itself stands in for the hash, so jobs with different data count as different
        // requests.
        made.requestHash = data;
        return made;
    }
    std::string add(const NewJob& made) {
        const Enqueued enqueued = queue_.Enqueue(made, 100);
        EXPECT_EQ(enqueued.outcome, Enqueued::Outcome::Created);
        return enqueued.job.id;
    }

    // The queue uses the database and the database a file in the folder, so this order of
    // declaration must stay.
    TemporaryFolder folder_;
    Database database_{folder_.File("queue.sqlite3")};
    JobQueue queue_{database_};
};

TEST_F(Queue, JobsComeOutInTheOrderTheyCameWithTheirPositions) {
    const std::string first = add(job(JobKind::Text, "um"));
    const std::string second = add(job(JobKind::Raw, "dois"));
    EXPECT_EQ(queue_.Find(first)->position, 1);
    EXPECT_EQ(queue_.Find(second)->position, 2);
    // Next only looks: the job keeps its place until Start takes it, which is why Start still
    // succeeds below.
    const std::optional<Job> next = queue_.Next("CAIXA");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id, first);
    EXPECT_EQ(next->content.data, "um");
    ASSERT_TRUE(queue_.Start(first));
    queue_.Settle(first, JobState::Printed, "feito", std::nullopt, 1);
    // Position 0 means the job is no longer in line, and those behind move up.
    EXPECT_EQ(queue_.Find(first)->position, 0);
    EXPECT_EQ(queue_.Find(second)->position, 1);
    EXPECT_EQ(queue_.Next("CAIXA")->id, second);
    // Each printer has a line of its own; a name without jobs gives nothing.
    EXPECT_FALSE(queue_.Next("COZINHA"));
}

TEST_F(Queue, TheSameKeyGivesTheSameJobAndAnotherRequestUnderItConflicts) {
    NewJob keyed = job(JobKind::Text, "a");
    keyed.idempotencyKey = "venda-1";
    const std::string id = add(keyed);
    const Enqueued again = queue_.Enqueue(keyed, 100);
    EXPECT_EQ(again.outcome, Enqueued::Outcome::Repeated);
    EXPECT_EQ(again.job.id, id);
    keyed.requestHash = "another body";
    EXPECT_EQ(queue_.Enqueue(keyed, 100).outcome, Enqueued::Outcome::KeyReused);
    keyed.tokenId = 2; // each token has keys of its own
    EXPECT_EQ(queue_.Enqueue(keyed, 100).outcome, Enqueued::Outcome::Created);
}

TEST_F(Queue, AFullQueueTakesNoMoreUntilJobsLeaveIt) {
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(add(job(JobKind::Cut)));
    }
    // Three jobs are in line and the limit is 3; a refused attempt must not take a place either.
    EXPECT_EQ(queue_.Enqueue(job(JobKind::Cut), 3).outcome, Enqueued::Outcome::QueueFull);
    EXPECT_EQ(queue_.Enqueue(job(JobKind::Cut), 3).outcome, Enqueued::Outcome::QueueFull);
    ASSERT_TRUE(queue_.Cancel(ids[0]));
    ASSERT_TRUE(queue_.Start(ids[1]));
    // Canceling left two, and a job put back to waiting still counts, so exactly one more fits
    // before the queue is full again.
    queue_.Settle(ids[1], JobState::Waiting, "", std::nullopt, 0); // still to print
    EXPECT_EQ(queue_.Enqueue(job(JobKind::Cut), 3).outcome, Enqueued::Outcome::Created);
    EXPECT_EQ(queue_.Enqueue(job(JobKind::Cut), 3).outcome, Enqueued::Outcome::QueueFull);
    ASSERT_TRUE(queue_.Start(ids[1]));
    queue_.Settle(ids[1], JobState::Printed, "", std::nullopt, 1);
    const Enqueued last = queue_.Enqueue(job(JobKind::Cut), 3);
    EXPECT_EQ(last.outcome, Enqueued::Outcome::Created);
    // The printed job left two in line, so the new one is third, and Enqueue and Find must agree
    // on that.
    EXPECT_EQ(last.job.position, 3);
    EXPECT_EQ(queue_.Find(last.job.id)->position, 3);
}

TEST_F(Queue, OnlyJobsNotStartedAreCanceled) {
    const std::string printing = add(job(JobKind::Text));
    const std::string waiting = add(job(JobKind::Text));
    ASSERT_TRUE(queue_.Start(printing));
    EXPECT_FALSE(queue_.Cancel(printing));
    EXPECT_TRUE(queue_.Cancel(waiting));
    EXPECT_EQ(queue_.Find(waiting)->state, JobState::Canceled);
    EXPECT_FALSE(queue_.Start(waiting)); // the worker finds it gone
    EXPECT_FALSE(queue_.Cancel(waiting));
}

TEST_F(Queue, JobsExpireUnlessACopyPrinted) {
    NewJob expiring = job(JobKind::Text);
    // Already past by a millisecond, so both jobs made from it are due at once and the test need
    // not sleep.
    expiring.expiresAt = NowMs() - 1;
    const std::string due = add(expiring);
    const std::string begun = add(expiring);
    const std::string lasting = add(job(JobKind::Text));
    // One copy is on paper, so this job must be finished rather than dropped although its time is
    // over.
    queue_.CopyPrinted(begun, 1);
    EXPECT_EQ(queue_.NextExpiry("CAIXA"), expiring.expiresAt);
    EXPECT_EQ(queue_.ExpireDue("CAIXA", NowMs()), std::vector<std::string>{due});
    EXPECT_EQ(queue_.Find(due)->state, JobState::Expired);
    EXPECT_EQ(queue_.Find(begun)->state, JobState::Queued);
    EXPECT_EQ(queue_.Find(lasting)->state, JobState::Queued);
    EXPECT_EQ(queue_.Enqueue(job(JobKind::Text), 100).job.position, 3); // behind the two left
}

TEST_F(Queue, AReceiptInterruptedPrintsAgainAndADrawerPulseNever) {
    const std::string receipt = add(job(JobKind::Nfce));
    const std::string drawer = add(job(JobKind::Drawer));
    ASSERT_TRUE(queue_.Start(receipt));
    ASSERT_TRUE(queue_.Start(drawer));
    const std::vector<std::string> interrupted = queue_.MarkInterrupted();
    // Compared as sets because the order of the ids is not part of the promise.
    EXPECT_EQ(std::set<std::string>(interrupted.begin(), interrupted.end()),
              (std::set<std::string>{receipt, drawer}));
    const Job again = *queue_.Find(receipt);
    EXPECT_EQ(again.state, JobState::Interrupted);
    EXPECT_TRUE(again.interrupted);
    // The receipt is back in line at position 1, while the drawer job, also interrupted, has
    // position 0 and is not offered again.
    EXPECT_EQ(again.position, 1);
    EXPECT_EQ(queue_.Find(drawer)->position, 0);
    EXPECT_EQ(queue_.Next("CAIXA")->id, receipt);
    ASSERT_TRUE(queue_.Start(receipt));
    queue_.Settle(receipt, JobState::Printed, "feito", std::nullopt, 1);
    EXPECT_FALSE(queue_.Next("CAIXA")); // the pulse stays interrupted
}

TEST_F(Queue, OldFinishedJobsAreForgottenAndPendingOnesKept) {
    const std::string done = add(job(JobKind::Cut));
    const std::string pending = add(job(JobKind::Cut));
    ASSERT_TRUE(queue_.Start(done));
    queue_.Settle(done, JobState::Printed, "", std::nullopt, 1);
    // The limit lies a second ahead, so the job just finished counts as old; the pending one is
    // older still and stays, as its state decides.
    EXPECT_EQ(queue_.Purge(NowMs() + 1000), 1);
    EXPECT_FALSE(queue_.Find(done));
    EXPECT_TRUE(queue_.Find(pending));
}

TEST_F(Queue, WritesFromManyThreadsAreAllCommittedAndSurviveReopening) {
    std::vector<std::thread> clients;
    // Sized before the threads start: each thread appends only to its own inner vector, so no lock
    // is needed here.
    std::vector<std::vector<std::string>> ids(16);
    for (std::size_t client = 0; client < ids.size(); ++client) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        clients.emplace_back([&, client] {
            for (int i = 0; i < 25; ++i) {
                ids[client].push_back(queue_.Enqueue(job(JobKind::Cut), 1000).job.id);
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // A second connection to the same file sees only what was committed, not what the first one
    // may hold in memory.
    Database reopened(folder_.File("queue.sqlite3"));
    JobQueue again(reopened);
    std::set<std::string> all;
    for (const auto& each : ids) {
        for (const std::string& id : each) {
            ASSERT_TRUE(again.Find(id)) << id;
            all.insert(id);
        }
    }
    // 16 threads with 25 jobs each make 400, and the set would be smaller if two jobs shared an
    // id.
    EXPECT_EQ(all.size(), 400u);
}

} // namespace
} // namespace vaskor::service
