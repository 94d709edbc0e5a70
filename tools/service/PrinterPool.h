// SPDX-License-Identifier: MIT
#pragma once
// The printers the service offers: a worker for each, the status each last gave, and while
// someone listens for printer events, a look at every printer every few seconds.

#include "tools/service/EventHub.h"
#include "tools/service/JobQueue.h"
#include "tools/service/PrinterGateway.h"
#include "tools/service/PrinterWorker.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vaskor::service {

class PrinterPool : public WorkerObserver {
  public:
    static constexpr std::chrono::seconds kWatchInterval{2};

    PrinterPool(JobQueue& queue, PrinterGateway& gateway, EventHub& events);
    ~PrinterPool() override;

    // Workers for these printers, and none for the others (a worker sending a job finishes it).
    void Offer(const std::vector<std::string>& printers);
    std::vector<std::string> Printers() const;
    // The printer's name as offered, for a name in any case.
    std::optional<std::string> Named(const std::string& name) const;
    void Wake(const std::string& printer);

    // Asked of the printer now, and told to listeners when it changed.
    PrinterStatus AskStatus(const std::string& printer);
    // The last status read, if any.
    std::optional<PrinterStatus> LastStatus(const std::string& printer) const;

    void JobChanged(const std::string& id) override;
    void StatusRead(const std::string& printer, const PrinterStatus& status) override;

  private:
    void watch();

    JobQueue& queue_;
    PrinterGateway& gateway_;
    EventHub& events_;
    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<PrinterWorker>> workers_;
    std::map<std::string, PrinterStatus> statuses_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watcher_;
};

} // namespace vaskor::service
