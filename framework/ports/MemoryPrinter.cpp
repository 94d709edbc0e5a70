// SPDX-License-Identifier: MIT
#include "framework/ports/MemoryPrinter.h"

#include "framework/printer/PrinterStatus.h"

#include <deque>
#include <thread>

namespace vaskor {

// One connection to the shared MemoryPrinter: writes are recorded in the printer, while unread
// answer bytes belong to the port. It keeps a reference, so the printer must outlive it.
class MemoryPrinter::Port final : public Transport {
  public:
    explicit Port(MemoryPrinter& printer) : printer_(printer), restarts_(printer.restarts_) {}

    Result<> Write(std::string_view bytes) override {
        // While the printer's count differs from the copy taken at opening, writes fail and record
        // nothing; a port opened after the change copies the new count and can write.
        if (restarts_ != printer_.restarts_) {
            return Unreachable("porta.envio", "a impressora fechou a conexao durante o envio");
        }
        if (printer_.writeFailure) {
            return *printer_.writeFailure;
        }
        printer_.writes_.emplace_back(bytes);
        if (bytes.starts_with("\x10\x04")) {
            floodUntil_ = Clock::now() + printer_.flood;
            // Replaces unread bytes instead of appending, so a second query never reads the rest
            // of the first answer.
            input_.assign(printer_.answer.begin(), printer_.answer.end());
        }
        return Done{};
    }

    bool CarriesAnswers() const override { return true; }
    void DiscardInput() override { input_.clear(); }

    Result<std::optional<uint8_t>> ReadByte(Clock::time_point deadline) override {
        // The flood comes before the queued answer, leaves it intact, and ignores both the
        // deadline and DiscardInput.
        if (Clock::now() < floodUntil_) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            return std::optional<uint8_t>(0xFF);
        }
        if (input_.empty()) {
            // Silence lasts until the deadline, then gives an empty optional, as FdTransport does
            // on a time-out, not a failure.
            std::this_thread::sleep_until(deadline);
            return std::optional<uint8_t>();
        }
        const auto byte = static_cast<uint8_t>(input_.front());
        input_.pop_front();
        return std::optional<uint8_t>(byte);
    }

  private:
    MemoryPrinter& printer_;
    int restarts_; // of the printer when the port was opened
    std::deque<char> input_;
    Clock::time_point floodUntil_;
};

PortOpener MemoryPrinter::Opener() {
    return [this](const PortTarget&, const PortOptions&) -> OpenedPort {
        // Counted before the failure check, so refused attempts count too.
        ++opens_;
        if (openFailure) {
            return *openFailure;
        }
        return OpenedPort(std::make_unique<Port>(*this));
    };
}

std::string MemoryPrinter::Written() const {
    std::string all;
    for (const std::string& write : writes_) {
        all += write;
    }
    return all;
}

void MemoryPrinter::ClearWritten() {
    writes_.clear();
}

} // namespace vaskor
