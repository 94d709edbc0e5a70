// SPDX-License-Identifier: MIT
#pragma once
// The one door between the service and the printing core: which printers there are, what
// each says of itself now, whether a job would be taken, and the job printed. Nothing else
// of the service knows the library's types, so that the core can change behind it.

#include <optional>
#include <string>
#include <vector>

namespace vaskor::service {

struct PrinterStatus {
    bool reachable = false;
    // Nothing when the printer cannot tell (a file, a queue without a drawer sensor).
    std::optional<bool> online;
    std::optional<bool> paperEnd;
    std::optional<bool> paperLow;
    std::optional<bool> drawerOpen;
    std::string detail;

    // Whether a job may be sent now: a printer off line or out of paper would only keep it.
    bool Ready() const { return reachable && online != false && paperEnd != true; }
    bool operator==(const PrinterStatus&) const = default;
};

struct PrinterInfo {
    std::string name; // as [Portas] names it
    std::string profile;
    int columns = 0;
    int dots = 0;
};

enum class JobKind { ReceiptLine, Nfce, Sat, Text, Image, Raw, Drawer, Cut };

// Vaskor_EnviaBufferFormatado's choices.
struct TextFormat {
    int table = 850; // 437, 850 or 860
    bool bold = false;
    bool underline = false;
    bool expanded = false;
    bool operator==(const TextFormat&) const = default;
};

struct JobContent {
    JobKind kind = JobKind::Text;
    std::string data;     // the document, the XML, the text, the picture's or the raw bytes
    bool summary = false; // nfce and sat: the summarised receipt
    bool partial = false; // cut
    TextFormat format;    // text
    bool operator==(const JobContent&) const = default;
};

struct DeliveryOutcome {
    enum class Kind {
        Printed,  // the printer took the whole job
        Refused,  // the data or the settings cannot print: never to be tried again
        NotReady, // unreachable, off line, out of paper: nothing was sent, or a part
    };
    Kind kind = Kind::NotReady;
    std::string detail;
    PrinterStatus after; // the printer's status once the job was sent, or as it stopped it
};

struct JobCheck {
    std::optional<std::string> refused; // why the job cannot print; nothing when it can
    // The job sends bytes of the client's own to the printer (a ReceiptLine command the
    // settings let through), which only a token with raw bytes may do.
    bool sendsRawBytes = false;
};

// The bytes a job would send, or the reason it cannot print (then there are none).
struct CapturedJob {
    std::string bytes;
    std::optional<std::string> refusal;
};

class PrinterGateway {
  public:
    virtual ~PrinterGateway() = default;

    // What the settings say of the printer now; nothing for a name the service does not offer.
    virtual std::optional<PrinterInfo> Describe(const std::string& printer) = 0;
    // Asked of the printer now.
    virtual PrinterStatus Status(const std::string& printer) = 0;
    // Whether the job can print on this printer (its data and the settings), without
    // sending anything.
    virtual JobCheck Check(const std::string& printer, const JobContent& job) = 0;
    // The job sent when the printer is ready, as one whole.
    virtual DeliveryOutcome Deliver(const std::string& printer, const JobContent& job) = 0;
    // The bytes Deliver would send the printer, sent nowhere: for a preview.
    virtual CapturedJob Capture(const std::string& printer, const JobContent& job) = 0;
};

} // namespace vaskor::service
