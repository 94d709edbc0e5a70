// SPDX-License-Identifier: MIT
#pragma once
// The events a WebSocket listener gets: a job of its token changed state, a printer's status
// changed. Listeners say which they may see; the hub only fans the messages out.

#include "tools/service/ApiJson.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

class EventListener {
  public:
    virtual ~EventListener() = default;
    // The job's owner; every job for an administrator.
    virtual bool SeesJobsOf(std::optional<int64_t> tokenId) const = 0;
    virtual bool SeesPrinters() const = 0;
    // Queues the text to send; never blocks.
    virtual void Send(std::string message) = 0;
};

class EventHub {
  public:
    void Add(const std::shared_ptr<EventListener>& listener);
    void Remove(const EventListener* listener);
    bool WatchesPrinters() const;
    bool HasListeners() const;

    // {"type": "job", ...the job}
    void JobChanged(const Job& job);
    // {"type": "printer", "name", "status"}
    void PrinterChanged(const std::string& name, const PrinterStatus& status);

  private:
    std::vector<std::shared_ptr<EventListener>> listeners() const;

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<EventListener>> listeners_;
};

} // namespace vaskor::service
