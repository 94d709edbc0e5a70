// SPDX-License-Identifier: MIT
#pragma once
// One printer's jobs, printed in the order they came, one whole job at a time, on a thread
// of its own. A printer that is not ready holds its queue: the job at its head waits, the
// printer is asked again every second, and the job is sent once it is ready.

#include "tools/service/JobQueue.h"
#include "tools/service/PrinterGateway.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vaskor::service {

// What the worker tells the rest of the service.
class WorkerObserver {
  public:
    virtual ~WorkerObserver() = default;
    virtual void JobChanged(const std::string& id) = 0;
    virtual void StatusRead(const std::string& printer, const PrinterStatus& status) = 0;
};

class PrinterWorker {
  public:
    static constexpr std::chrono::seconds kRetryInterval{1};

    PrinterWorker(std::string printer, JobQueue& queue, PrinterGateway& gateway,
                  WorkerObserver& observer);
    // Stops once the job being sent is sent.
    ~PrinterWorker();

    // A job was queued or canceled.
    void Wake();

  private:
    void run();
    void expire();
    void print(Job job);
    // Until the printer is ready for the waiting job; false when it stopped waiting
    // (canceled, expired) or the service stops.
    bool waitUntilReady(const std::string& id);
    // Sleeps until the time, or until stopped or (byJobs) woken; false once stopping.
    bool pause(std::chrono::milliseconds most, bool byJobs = true);

    std::string printer_;
    JobQueue& queue_;
    PrinterGateway& gateway_;
    WorkerObserver& observer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vaskor::service
