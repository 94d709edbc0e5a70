// SPDX-License-Identifier: MIT
#pragma once
// The durable queue: every job, its state and its history, in the service's database.
// Every change is committed to disk before the call returns, so what a client was told
// survives the service being killed at any moment.

#include "tools/service/Database.h"
#include "tools/service/Job.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct NewJob {
    std::string printer;
    JobContent content;
    int copies = 1;
    std::optional<int64_t> tokenId;
    std::string origin;
    std::optional<int64_t> expiresAt;
    std::optional<std::string> idempotencyKey;
    std::string requestHash; // tells a repeated request from another one under the same key
    std::optional<std::string> reprintOf;
};

struct Enqueued {
    enum class Outcome {
        Created,
        Repeated,  // the same key and request: the job made the first time
        KeyReused, // the same key for another request
        QueueFull,
    };
    Outcome outcome = Outcome::Created;
    Job job; // Created or Repeated
};

struct JobFilter {
    std::optional<int64_t> tokenId; // nothing: every token's
    std::optional<std::string> printer;
    std::optional<JobState> state;
    int limit = 50;
};

class JobQueue {
  public:
    explicit JobQueue(Database& database);

    Enqueued Enqueue(const NewJob& job, std::size_t queueLimit);
    // The job with its position; its data only with content.
    std::optional<Job> Find(const std::string& id, bool content = false);
    // Newest first, without their data.
    std::vector<Job> List(const JobFilter& filter);

    // A job that has not started printing is canceled; false for one that has, or is done.
    bool Cancel(const std::string& id);

    // The next job of the printer in order, with its data.
    std::optional<Job> Next(const std::string& printer);
    // The job becomes printing, one attempt more; false when it was canceled or expired
    // meanwhile.
    bool Start(const std::string& id);
    void CopyPrinted(const std::string& id, int copiesDone);
    // printed, failed or waiting, with what the printer said and the copies it printed.
    void Settle(const std::string& id, JobState state, const std::string& detail,
                const std::optional<std::string>& printerStatus, int copiesDone);
    // The printer's jobs whose time ran out before they printed: now expired.
    std::vector<std::string> ExpireDue(const std::string& printer, int64_t now);
    // The soonest time a job of the printer expires.
    std::optional<int64_t> NextExpiry(const std::string& printer);
    // At start: the jobs that were printing when the service stopped.
    std::vector<std::string> MarkInterrupted();
    // Finished jobs last changed before this time are forgotten.
    int Purge(int64_t before);

  private:
    // How many jobs each printer has still to print: counted once, then changed by the writes
    // that change it, since counting a long queue at every job would cost as long as the queue.
    // Forgotten when a commit fails, and counted again.
    class PendingCounts {
      public:
        int64_t Of(Connection& db, const std::string& printer);
        void Add(const std::string& printer, int64_t change);
        void Forget();

      private:
        std::mutex mutex_;
        std::map<std::string, int64_t> counts_;
    };

    void write(const std::function<void(Connection&)>& work);

    Database& database_;
    PendingCounts pending_;
};

} // namespace vaskor::service
