// SPDX-License-Identifier: MIT
#include "framework/ports/SerialLine.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <sys/ioctl.h>
#include <termios.h>

namespace vaskor {

namespace {

speed_t speedConstant(int32_t baudRate) {
    switch (baudRate) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return B9600;
    }
}

void makeRaw(termios& mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                           ICRNL | IXON | IXOFF | IXANY | INPCK);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    mode.c_cflag |= CS8 | CLOCAL | CREAD;
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
}

void applyFlowControl(termios& mode, FlowControl flowControl) {
    if (flowControl == FlowControl::RtsCts) {
        mode.c_cflag |= CRTSCTS;
    } else if (flowControl == FlowControl::XonXoff) {
        // Without IXANY: only XON may restart output the printer paused.
        mode.c_iflag |= IXON | IXOFF;
    }
}

// A byte on the line: its start bit, eight data bits, no parity, one stop bit.
constexpr int64_t kBitsPerByte = 10;

// What the queued bytes take to leave at the line's speed.
std::chrono::microseconds wireTime(int queued, int32_t baudRate) {
    const int64_t bitsPerSecond = baudRate > 0 ? baudRate : 9600;
    return std::chrono::microseconds(int64_t(queued) * kBitsPerByte * 1'000'000 / bitsPerSecond);
}

// DTR and RTS drop at every close while HUPCL is set, which resets some printers and
// USB adapters; without it they stay up between calls.
void keepModemLinesUp(termios& mode) {
    mode.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
}

} // namespace

Result<FdPortTraits> TakeSerialLine(int fd, const SerialSettings& serial) {
    termios found{};
    if (tcgetattr(fd, &found) != 0) {
        return Unreachable("porta.serial", "nao foi possivel ler a configuracao da linha serial (" +
                                               SystemReason(errno) + ")");
    }
    termios raw = found;
    makeRaw(raw);
    applyFlowControl(raw, serial.flowControl);
    keepModemLinesUp(raw);
    const speed_t speed = speedConstant(serial.baudRate);
    if (cfsetispeed(&raw, speed) != 0 || cfsetospeed(&raw, speed) != 0 ||
        tcsetattr(fd, TCSANOW, &raw) != 0) {
        return Unreachable("porta.serial", "nao foi possivel configurar a linha serial (" +
                                               SystemReason(errno) + ")");
    }
    // Nobody else may open the line while this call holds it (the lock only keeps out
    // programs that take it too).
    ioctl(fd, TIOCEXCL);

    termios restored = found;
    keepModemLinesUp(restored);
    FdPortTraits traits;
    traits.delivery = FdPortTraits::Delivery::QueueEmpty;
    traits.answers = true;
    traits.idleReadsNothing = true;
    traits.drainTime = [baudRate = serial.baudRate](int, int queued) {
        return wireTime(queued, baudRate);
    };
    traits.release = [restored](int line) {
        // Bytes a stalled printer never took would hold the restore and the close up.
        if (int queued = 0; ioctl(line, TIOCOUTQ, &queued) == 0 && queued > 0) {
            tcflush(line, TCOFLUSH);
        }
        // Only once the last bytes have left the UART: a new speed would garble them.
        tcsetattr(line, TCSADRAIN, &restored);
        ioctl(line, TIOCNXCL);
    };
    return traits;
}

} // namespace vaskor
