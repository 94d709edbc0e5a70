// SPDX-License-Identifier: MIT
#include "framework/ports/PortKeeper.h"

#include "framework/ports/PortSchemes.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vaskor {

namespace {

class PortKeeper : public std::enable_shared_from_this<PortKeeper> {
  public:
    explicit PortKeeper(PortOpener open);
    ~PortKeeper();
    PortKeeper(const PortKeeper&) = delete;
    PortKeeper& operator=(const PortKeeper&) = delete;

    // The transport goes back to the keeper when destroyed, unless it failed.
    OpenedPort Open(const PortTarget& target, const PortOptions& options);

  private:
    class Lease;

    // What a kept port was opened for: a call with other settings opens its own.
    struct Key {
        std::string_view scheme;
        std::string path;
        std::string host;
        uint16_t tcpPort = 0;
        std::optional<SerialSettings> serial;

        static Key Of(const PortTarget& target, const PortOptions& options);
        bool operator==(const Key& other) const;
    };

    struct Kept {
        std::unique_ptr<Transport> port;
        Key key;
        Clock::time_point idleUntil;
    };

    std::unique_ptr<Transport> takeKept(const Key& key);
    void giveBack(std::unique_ptr<Transport> port, Key key, std::chrono::milliseconds idle);
    void closeWhenIdle();

    PortOpener open_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Kept> kept_;
    bool stopping_ = false;
    std::thread timer_; // started with the first port kept
};

} // namespace

// The port a call uses: the kept one or a new one, which goes back to the keeper after the
// call. A kept port the printer left behind fails at the first byte; it is opened again
// once and the job sent whole, as long as none of it was passed on.
class PortKeeper::Lease final : public Transport {
  public:
    Lease(std::shared_ptr<PortKeeper> keeper, std::unique_ptr<Transport> port, bool reused,
          const PortTarget& target, const PortOptions& options)
        : keeper_(std::move(keeper)), port_(std::move(port)), reused_(reused), target_(target),
          options_(options) {}

    ~Lease() override {
        if (!failed_) {
            keeper_->giveBack(std::move(port_), Key::Of(target_, options_), options_.keepOpen);
        }
    }

    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Result<> Write(std::string_view bytes) override {
        Result<> sent = port_->Write(bytes);
        if (!sent && reused_ && !LeftPrinterMidJob(sent.Error())) {
            reused_ = false;
            port_.reset();
            OpenedPort reopened = keeper_->open_(target_, options_);
            if (!reopened) {
                failed_ = true;
                return reopened.Error();
            }
            port_ = std::move(reopened).Value();
            sent = port_->Write(bytes);
        }
        failed_ = failed_ || !sent;
        return sent;
    }

    bool CarriesAnswers() const override { return port_->CarriesAnswers(); }
    void DiscardInput() override { port_->DiscardInput(); }

    Result<std::optional<uint8_t>> ReadByte(Clock::time_point deadline) override {
        Result<std::optional<uint8_t>> read = port_->ReadByte(deadline);
        failed_ = failed_ || !read;
        return read;
    }

    std::optional<Result<bool>> KnownStatus(StatusQuery query,
                                            std::chrono::milliseconds timeout) override {
        return port_->KnownStatus(query, timeout);
    }

  private:
    std::shared_ptr<PortKeeper> keeper_;
    std::unique_ptr<Transport> port_;
    bool reused_;
    bool failed_ = false; // a port that failed is closed, not kept
    PortTarget target_;
    PortOptions options_;
};

PortKeeper::Key PortKeeper::Key::Of(const PortTarget& target, const PortOptions& options) {
    return {target.scheme, target.path, target.host, target.tcpPort,
            options.serial ? std::optional(options.serial.Value()) : std::nullopt};
}

bool PortKeeper::Key::operator==(const Key& other) const {
    const auto sameLine = [](const SerialSettings& a, const SerialSettings& b) {
        return a.baudRate == b.baudRate && a.flowControl == b.flowControl;
    };
    return scheme == other.scheme && path == other.path && host == other.host &&
           tcpPort == other.tcpPort && serial.has_value() == other.serial.has_value() &&
           (!serial || sameLine(*serial, *other.serial));
}

PortKeeper::PortKeeper(PortOpener open) : open_(std::move(open)) {}

PortKeeper::~PortKeeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (timer_.joinable()) {
        timer_.join();
    }
}

// The kept port, taken out of the keeper, when it is for key and still connected; a port
// kept for other settings, or whose printer went, is closed.
std::unique_ptr<Transport> PortKeeper::takeKept(const Key& key) {
    std::unique_ptr<Transport> port;
    {
        std::lock_guard lock(mutex_);
        if (!kept_) {
            return nullptr;
        }
        port = std::move(kept_->port);
        const bool same = kept_->key == key;
        kept_.reset();
        if (!same) {
            port.reset();
        }
    }
    if (port && !port->StillConnected()) {
        port.reset();
    }
    return port;
}

OpenedPort PortKeeper::Open(const PortTarget& target, const PortOptions& options) {
    std::unique_ptr<Transport> port = takeKept(Key::Of(target, options));
    if (!SchemeOf(target).keptBetweenCalls || options.keepOpen.count() <= 0) {
        port.reset();
        return open_(target, options);
    }
    const bool reused = port != nullptr;
    if (!port) {
        OpenedPort opened = open_(target, options);
        if (!opened) {
            return opened;
        }
        port = std::move(opened).Value();
    }
    port->UseWriteTimeout(options.writeTimeout);
    return OpenedPort(
        std::make_unique<Lease>(shared_from_this(), std::move(port), reused, target, options));
}

void PortKeeper::giveBack(std::unique_ptr<Transport> port, Key key,
                          std::chrono::milliseconds idle) {
    std::unique_ptr<Transport> replaced;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        if (kept_) {
            replaced = std::move(kept_->port); // of another call that ended meanwhile
        }
        kept_ = Kept{std::move(port), std::move(key), Clock::now() + idle};
        if (!timer_.joinable()) {
            timer_ = std::thread([this] { closeWhenIdle(); });
        }
    }
    changed_.notify_all();
}

// The timer: closes the kept port once it has been idle for its time, outside the lock, as
// giving a serial line back waits for its last bytes.
void PortKeeper::closeWhenIdle() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!kept_) {
            changed_.wait(lock);
        } else if (Clock::now() < kept_->idleUntil) {
            changed_.wait_until(lock, kept_->idleUntil);
        } else {
            std::unique_ptr<Transport> idle = std::move(kept_->port);
            kept_.reset();
            lock.unlock();
            idle.reset();
            lock.lock();
        }
    }
    kept_.reset();
}

PortOpener KeepingPortsOpen(PortOpener open) {
    auto keeper = std::make_shared<PortKeeper>(std::move(open));
    return [keeper](const PortTarget& target, const PortOptions& options) {
        return keeper->Open(target, options);
    };
}

} // namespace vaskor
