/*
 * Puts an open terminal into raw 8N1 mode with the chosen speed and flow control. The current
 * settings are read first and edited in a local copy that reaches the line in one tcsetattr call,
 * so a failure before it leaves the line as it was. Flow control is added after the raw flags,
 * which clear it.
 */
#include "SerialLine.h"

#include "FdTransport.h"

#include <cerrno>
#include <termios.h>

namespace vaskor {

namespace {

// 9600 has no case of its own: it and any rate not listed give B9600.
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
    // Output processing would send an LF data byte as CR LF.
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    mode.c_cflag |= CS8 | CLOCAL | CREAD;
    // With both at 0, read returns at once, with 0 bytes when nothing has arrived.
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

} // namespace

std::string ConfigureSerialLine(int fd, const SerialSettings& serial) {
    termios mode{};
    if (tcgetattr(fd, &mode) != 0) {
        return SystemReason(errno);
    }
    makeRaw(mode);
    applyFlowControl(mode, serial.flowControl);
    const speed_t speed = speedConstant(serial.baudRate);
    if (cfsetispeed(&mode, speed) != 0 || cfsetospeed(&mode, speed) != 0 ||
        tcsetattr(fd, TCSANOW, &mode) != 0) {
        return SystemReason(errno);
    }
    return {};
}

} // namespace vaskor
