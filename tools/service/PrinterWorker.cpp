// SPDX-License-Identifier: MIT
#include "tools/service/PrinterWorker.h"

#include "tools/service/ApiJson.h"

#include <algorithm>

namespace vaskor::service {

namespace {

// Asleep with nothing to do, a worker still looks at its queue now and then: another
// process (the administration commands) may have changed it.
constexpr std::chrono::milliseconds kIdleLook{30000};

std::string printedDetail(const Job& job, const std::string& detail) {
    return job.interrupted ? detail + "; impresso de novo inteiro depois da interrupcao" : detail;
}

} // namespace

PrinterWorker::PrinterWorker(std::string printer, JobQueue& queue, PrinterGateway& gateway,
                             WorkerObserver& observer)
    : printer_(std::move(printer)), queue_(queue), gateway_(gateway), observer_(observer),
      thread_([this] { run(); }) {}

PrinterWorker::~PrinterWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PrinterWorker::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool PrinterWorker::pause(std::chrono::milliseconds most, bool byJobs) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, most, [&] { return (byJobs && woken_) || stopping_; });
    if (byJobs) {
        woken_ = false;
    }
    return !stopping_;
}

void PrinterWorker::expire() {
    for (const std::string& id : queue_.ExpireDue(printer_, NowMs())) {
        observer_.JobChanged(id);
    }
}

void PrinterWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        try {
            expire();
            std::optional<Job> job = queue_.Next(printer_);
            if (!job) {
                const std::optional<int64_t> expiry = queue_.NextExpiry(printer_);
                const auto until =
                    expiry ? std::chrono::milliseconds(std::max<int64_t>(*expiry - NowMs(), 1))
                           : kIdleLook;
                pause(std::min(until, kIdleLook));
            } else if (queue_.Start(job->id)) {
                observer_.JobChanged(job->id);
                print(std::move(*job));
            }
        } catch (const StorageError& error) {
            // The disk is full or failing: nothing can be recorded, so nothing is printed
            // until it can be.
            std::fprintf(stderr, "vaskor-service: %s: %s\n", printer_.c_str(), error.what());
            pause(kRetryInterval * 5);
        }
    }
}

void PrinterWorker::print(Job job) {
    int done = job.copiesDone;
    DeliveryOutcome outcome;
    while (done < job.copies) {
        outcome = gateway_.Deliver(printer_, job.content);
        observer_.StatusRead(printer_, outcome.after);
        const std::string status = Dump(StatusJson(outcome.after));
        if (outcome.kind == DeliveryOutcome::Kind::Refused) {
            queue_.Settle(job.id, JobState::Failed, outcome.detail, status, done);
            observer_.JobChanged(job.id);
            return;
        }
        if (outcome.kind == DeliveryOutcome::Kind::NotReady) {
            queue_.Settle(job.id, JobState::Waiting, outcome.detail, status, done);
            observer_.JobChanged(job.id);
            waitUntilReady(job.id);
            return; // the job is at the head still: the next turn starts it again
        }
        if (++done < job.copies) {
            queue_.CopyPrinted(job.id, done); // a copy printed is never printed again
        }
    }
    queue_.Settle(job.id, JobState::Printed, printedDetail(job, outcome.detail),
                  Dump(StatusJson(outcome.after)), done);
    observer_.JobChanged(job.id);
}

bool PrinterWorker::waitUntilReady(const std::string& id) {
    // Jobs queued meanwhile wait behind this one, so they do not make it ask sooner.
    while (pause(kRetryInterval, false)) {
        expire();
        const std::optional<Job> job = queue_.Find(id);
        if (!job || job->state != JobState::Waiting) {
            return false;
        }
        const PrinterStatus status = gateway_.Status(printer_);
        observer_.StatusRead(printer_, status);
        if (status.Ready()) {
            return true;
        }
    }
    return false;
}

} // namespace vaskor::service
