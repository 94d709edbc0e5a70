// SPDX-License-Identifier: MIT
// Device paths: serial lines and pseudo-terminals, and USB printer class devices.

#include "framework/base/ReplyText.h"
#include "framework/ports/Ports.h"
#include "framework/ports/SerialLine.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vaskor {

namespace {

std::string groupName(gid_t gid) {
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    if (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return {};
    }
    return entry.gr_name;
}

// Two programs on one printer would mix their commands and take each other's answers.
constexpr const char* kInUse = "a porta esta em uso por outro programa; feche-o e tente de novo";

Failure openFailure(const PortTarget& target, int error) {
    if (error == EBUSY) {
        return Busy("porta.em-uso", kInUse);
    }
    if (error == EACCES) {
        return Unreachable("porta.permissao", PermissionAdvice(target.path));
    }
    return Unreachable("porta.dispositivo", "nao foi possivel abrir ", Quoted{target.path},
                       " (" + SystemReason(error) + "); verifique o cabo e " +
                           target.PlaceToCheck("a porta"));
}

// A file is written through arquivo:, where the port is given.
Failure notADevice(const PortTarget& target) {
    return SettingsWrong(
        "porta.valor", Quoted{target.path}, " nao e um dispositivo; para gravar num arquivo use ",
        target.givenIn.empty() ? "" : target.givenIn + " ", "arquivo:", Quoted{target.path},
        target.givenIn.empty() ? " em VASKOR.INI" : "");
}

} // namespace

FdPortTraits UsbPrinterTraits() {
    FdPortTraits traits;
    traits.delivery = FdPortTraits::Delivery::WritableAgain;
    traits.answers = true;
    traits.endOfAnswers =
        "o dispositivo nao devolve respostas; a impressora pode nao ter canal de retorno";
    return traits;
}

// The usual case on Linux: serial lines belong to dialout, USB printers to lp. Short, as
// the reply names the port before it and a long device path must not push the command out.
std::string PermissionAdvice(const std::string& path) {
    struct stat info {};
    const std::string group = stat(path.c_str(), &info) == 0 ? groupName(info.st_gid) : "";
    if (group.empty() || info.st_gid == 0) {
        return "sem permissao de acesso; peca ao administrador acesso ao dispositivo";
    }
    return "sem permissao de acesso (grupo " + group + "); use sudo usermod -aG " + group +
           " $USER e entre de novo na sessao";
}

bool IsDeviceValue(std::string_view value) {
    return value.starts_with('/');
}

Result<PortTarget> ParseDeviceValue(std::string_view value, const std::string& /*baseFolder*/) {
    return PortTarget{kDeviceScheme, std::string(value), {}, 0, std::string(value), {}};
}

OpenedPort OpenDevicePort(const PortTarget& target, const PortOptions& options) {
    UniqueFd fd(open(target.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return openFailure(target, errno);
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0 || !S_ISCHR(info.st_mode)) {
        return notADevice(target);
    }
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return Busy("porta.em-uso", kInUse);
    }
    if (!isatty(fd.Get())) {
        return OpenedPort(
            std::make_unique<FdTransport>(std::move(fd), UsbPrinterTraits(), options.writeTimeout));
    }
    if (!options.serial) {
        return options.serial.Error();
    }
    Result<FdPortTraits> line = TakeSerialLine(fd.Get(), options.serial.Value());
    if (!line) {
        return line.Error();
    }
    return OpenedPort(std::make_unique<FdTransport>(std::move(fd), std::move(line).Value(),
                                                    options.writeTimeout));
}

} // namespace vaskor
