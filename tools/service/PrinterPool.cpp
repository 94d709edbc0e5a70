// SPDX-License-Identifier: MIT
#include "tools/service/PrinterPool.h"

#include "support/IniFile.h"

namespace vaskor::service {

// Keeps one worker thread per offered printer, the last status read of each, and a watcher thread
// that polls them. Statuses from the workers, from AskStatus and from the watcher all pass through
// StatusRead, which stores them and tells the event hub only of changes. mutex_ guards both maps
// and stopping_; it is not recursive, so it must be free when a printer is asked or a worker is
// joined. The watcher starts in the constructor, so watcher_ has to stay the last member.
PrinterPool::PrinterPool(JobQueue& queue, PrinterGateway& gateway, EventHub& events)
    : queue_(queue), gateway_(gateway), events_(events), watcher_([this] { watch(); }) {}

PrinterPool::~PrinterPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    watcher_.join();
    // Taken out of the map under the lock but destroyed after it: a worker's destructor joins its
    // thread, which may be waiting for mutex_ in StatusRead.
    std::map<std::string, std::unique_ptr<PrinterWorker>> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    workers.clear(); // each finishes the job it is sending
}

void PrinterPool::Offer(const std::vector<std::string>& printers) {
    // Declared before the lock, so destroyed after it is released: joining a removed worker under
    // mutex_ would deadlock with its StatusRead.
    std::vector<std::unique_ptr<PrinterWorker>> gone;
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (std::ranges::find(printers, it->first) == printers.end()) {
            gone.push_back(std::move(it->second));
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::string& printer : printers) {
        if (!workers_.contains(printer)) {
            workers_[printer] = std::make_unique<PrinterWorker>(printer, queue_, gateway_, *this);
        }
    }
}

std::vector<std::string> PrinterPool::Printers() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, worker] : workers_) {
        names.push_back(name);
    }
    return names;
}

// Gives back the key's own spelling, which Wake and LastStatus need because they look names up
// exactly.
std::optional<std::string> PrinterPool::Named(const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const auto& [offered, worker] : workers_) {
        if (SameIniName(offered, name)) {
            return offered;
        }
    }
    return std::nullopt;
}

void PrinterPool::Wake(const std::string& printer) {
    std::lock_guard lock(mutex_);
    if (const auto found = workers_.find(printer); found != workers_.end()) {
        found->second->Wake();
    }
}

PrinterStatus PrinterPool::AskStatus(const std::string& printer) {
    const PrinterStatus status = gateway_.Status(printer);
    StatusRead(printer, status);
    return status;
}

std::optional<PrinterStatus> PrinterPool::LastStatus(const std::string& printer) const {
    std::lock_guard lock(mutex_);
    const auto found = statuses_.find(printer);
    return found == statuses_.end() ? std::nullopt : std::optional<PrinterStatus>(found->second);
}

void PrinterPool::JobChanged(const std::string& id) {
    if (!events_.HasListeners()) {
        return; // reading the job back costs a count of its queue
    }
    if (const std::optional<Job> job = queue_.Find(id)) {
        events_.JobChanged(*job);
    }
}

void PrinterPool::StatusRead(const std::string& printer, const PrinterStatus& status) {
    {
        std::lock_guard lock(mutex_);
        const auto found = statuses_.find(printer);
        if (found != statuses_.end() && found->second == status) {
            return;
        }
        statuses_[printer] = status;
    }
    events_.PrinterChanged(printer, status);
}

void PrinterPool::watch() {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, kWatchInterval, [this] { return stopping_; })) {
        if (!events_.WatchesPrinters()) {
            continue;
        }
        std::vector<std::string> printers;
        for (const auto& [name, worker] : workers_) {
            printers.push_back(name);
        }
        // AskStatus takes mutex_ itself, and a slow printer would hold up the pool's other
        // callers. A stop set meanwhile is not missed: wait_for tests stopping_ before it sleeps.
        lock.unlock();
        for (const std::string& printer : printers) {
            AskStatus(printer);
        }
        lock.lock();
    }
}

} // namespace vaskor::service
