#pragma once
// The library's settings, read afresh from VASKOR.INI at every call so that a change in
// the file takes effect at once.

#include "ProfileFile.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace vaskor {

enum class FlowControl { None, RtsCts, XonXoff };

// Where the bytes of a port go.
struct PortTarget {
    enum class Kind { Device, Tcp, File };
    Kind kind = Kind::Device;
    std::string path; // Device and File
    std::string host; // Tcp
    uint16_t tcpPort = 9100;
    std::string text; // as the operator wrote it, for reply texts
};

struct PortResolution {
    bool ok = false;
    PortTarget target;
    std::string erro;
};

struct SerialSettings {
    int32_t baudRate = 9600;
    FlowControl flowControl = FlowControl::None;
    std::string erro; // an unsupported speed or flow control; serial ports refuse to open
};

// The settings file as the library reads it: each value is read when asked for, so a
// call reads only what it needs and a change in the file counts from the next call.
class LibrarySettings {
  public:
    explicit LibrarySettings(std::string iniPath);
    static LibrarySettings Find(); // the file LocalizaArquivoIni() finds

    const std::string& IniPath() const { return ini_.path(); }

    std::string PortName() const;                                  // [Sistema] Porta, "COM1"
    PortResolution ResolvePort(const std::string& portName) const; // [Portas], else COMn
    SerialSettings Serial() const;                                 // [Serial]
    std::chrono::milliseconds ResponseTimeout() const;             // waiting for a status byte
    std::chrono::milliseconds WriteTimeout() const;                // without progress, on writes
    bool DrawerInverted() const;                                   // drawer sensor polarity
    int Columns() const; // characters per line in font A: 48, 42 or 32

  private:
    ProfileFile ini_;
};

// A [Portas] value: a device path, "tcp://HOST[:PORT]" or "arquivo:PATH". Relative file
// paths are taken from baseFolder (the settings file's folder), not the working folder.
PortResolution ParsePortTarget(std::string_view value, const std::string& baseFolder);

// "COMn" with n >= 1 stands for /dev/ttyS(n-1) when [Portas] does not name it.
PortResolution DefaultPortTarget(std::string_view portName);

} // namespace vaskor
