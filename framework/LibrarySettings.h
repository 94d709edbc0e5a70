#pragma once
// The library's settings, read afresh from VASKOR.INI at every call so that a change in
// the file takes effect at once.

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

struct LibrarySettings {
    std::string iniPath;
    std::string portName = "COM1";
    PortResolution port;
    SerialSettings serial;
    std::chrono::milliseconds responseTimeout{500}; // waiting for a status byte
    std::chrono::milliseconds writeTimeout{5000};   // without progress, before a write gives up
    bool drawerInverted = false;
    int columns = 48; // characters per line in font A: 48, 42 or 32
};

LibrarySettings LoadLibrarySettings(const std::string& iniPath);
LibrarySettings LoadLibrarySettings(); // from LocalizaArquivoIni()

// A [Portas] value: a device path, "tcp://HOST[:PORT]" or "arquivo:PATH". Relative file
// paths are taken from baseFolder (the settings file's folder), not the working folder.
PortResolution ParsePortTarget(std::string_view value, const std::string& baseFolder);

// "COMn" with n >= 1 stands for /dev/ttyS(n-1) when [Portas] does not name it.
PortResolution DefaultPortTarget(std::string_view portName);

} // namespace vaskor
