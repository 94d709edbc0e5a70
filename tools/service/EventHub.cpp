// SPDX-License-Identifier: MIT
#include "tools/service/EventHub.h"

#include <algorithm>

namespace vaskor::service {

// Keeps weak references to the listeners and passes each job or printer change, as one JSON text
// made once, to those that may see it. The mutex guards only the list: the sending methods first
// take a snapshot of strong references, then ask and send with no lock held. A listener may
// therefore add or remove itself meanwhile, and may still get a message just after its removal.
void EventHub::Add(const std::shared_ptr<EventListener>& listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(listener);
}

void EventHub::Remove(const EventListener* listener) {
    std::lock_guard lock(mutex_);
    // Entries whose listener is gone are swept out too. A listener that calls this from its
    // destructor is dropped that way, as its weak_ptr has already expired and can no longer be
    // compared.
    std::erase_if(listeners_, [listener](const std::weak_ptr<EventListener>& each) {
        const std::shared_ptr<EventListener> alive = each.lock();
        return !alive || alive.get() == listener;
    });
}

std::vector<std::shared_ptr<EventListener>> EventHub::listeners() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<EventListener>> alive;
    for (const std::weak_ptr<EventListener>& each : listeners_) {
        if (std::shared_ptr<EventListener> listener = each.lock()) {
            alive.push_back(std::move(listener));
        }
    }
    return alive;
}

bool EventHub::HasListeners() const {
    return !listeners().empty();
}

bool EventHub::WatchesPrinters() const {
    const auto alive = listeners();
    return std::ranges::any_of(alive,
                               [](const auto& listener) { return listener->SeesPrinters(); });
}

void EventHub::JobChanged(const Job& job) {
    JsonObject event = {{"type", "job"}};
    event.update(JobJson(job));
    const std::string message = Dump(event);
    for (const auto& listener : listeners()) {
        if (listener->SeesJobsOf(job.tokenId)) {
            listener->Send(message);
        }
    }
}

void EventHub::PrinterChanged(const std::string& name, const PrinterStatus& status) {
    const std::string message =
        Dump(JsonObject{{"type", "printer"}, {"name", name}, {"status", StatusJson(status)}});
    for (const auto& listener : listeners()) {
        if (listener->SeesPrinters()) {
            listener->Send(message);
        }
    }
}

} // namespace vaskor::service
