// Device paths: serial lines and pseudo-terminals, and USB printer class devices.

#include "FdTransport.h"
#include "SerialLine.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor {

// Opens a device path and wraps it in an FdTransport, or returns a null transport with the reason.
// Only character devices get through. isatty then separates terminals, which have the serial
// settings applied before use, from other devices, which skip them.
OpenedTransport OpenDevicePort(const std::string& path, const LibrarySettings& settings) {
    // O_NONBLOCK lets open return without waiting for a carrier signal and keeps later reads and
    // writes from blocking, so FdTransport's poll deadlines bound every wait.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return {nullptr, "nao foi possivel abrir " + path + " (" + SystemReason(errno) +
                             "); verifique o cabo e a porta em VASKOR.INI"};
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISCHR(info.st_mode)) {
        return {nullptr, path + " nao e um dispositivo; para gravar num arquivo use arquivo:" +
                             path + " em VASKOR.INI"};
    }
    const std::chrono::milliseconds writeTimeout = settings.WriteTimeout();
    if (!isatty(fd.Get())) {
        return {
            std::make_unique<FdTransport>(std::move(fd), FdTransport::Kind::Device, writeTimeout),
            {}};
    }
    const SerialSettings serial = settings.Serial();
    // Checked only for terminals, so a bad [Serial] value does not stop a printer device.
    if (!serial.erro.empty()) {
        return {nullptr, serial.erro};
    }
    if (const std::string reason = ConfigureSerialLine(fd.Get(), serial); !reason.empty()) {
        return {nullptr, "nao foi possivel configurar " + path + " (" + reason + ")"};
    }
    return {std::make_unique<FdTransport>(std::move(fd), FdTransport::Kind::Terminal, writeTimeout),
            {}};
}

} // namespace vaskor
