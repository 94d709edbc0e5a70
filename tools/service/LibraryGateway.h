// SPDX-License-Identifier: MIT
#pragma once
// The printer gateway over the driver library's own core: each printer is a port name of
// VASKOR.INI, read at every call as the library reads it, with a printer session of its own.
// This file pair is the only part of the service that knows the library.

#include "tools/service/PrinterGateway.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vaskor::service {

class LibraryGateway : public PrinterGateway {
  public:
    explicit LibraryGateway(std::string iniPath);
    ~LibraryGateway() override;

    std::optional<PrinterInfo> Describe(const std::string& printer) override;
    PrinterStatus Status(const std::string& printer) override;
    JobCheck Check(const std::string& printer, const JobContent& job) override;
    DeliveryOutcome Deliver(const std::string& printer, const JobContent& job) override;
    CapturedJob Capture(const std::string& printer, const JobContent& job) override;

  private:
    struct Printer;

    Printer& printer(const std::string& name);

    std::string iniPath_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Printer>> printers_;
};

} // namespace vaskor::service
