// SPDX-License-Identifier: MIT
#include "tools/service/Dashboard.h"

#include "tools/service/HttpServer.h"
#include "tools/service/ServiceSettings.h"
#include "tools/service/TokenStore.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vaskor::service {

namespace {

// 127.0.0.1:PORT of the service: the first loopback --listen, else [Servico] Porta.
std::optional<std::string> serviceAddress(const Options& options) {
    if (options.listen.empty()) {
        return "127.0.0.1:" + std::to_string(ReadServiceSettings(SettingsPath(options)).port);
    }
    for (const std::string& text : options.listen) {
        const auto endpoint = ParseListenAddress(text);
        if (endpoint && endpoint->address().is_loopback() && endpoint->port() != 0) {
            return EndpointText(*endpoint);
        }
    }
    return std::nullopt;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (::access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// As the desktop's user: root, through sudo, becomes who called sudo; root logged in as
// itself opens no browser.
bool becomeDesktopUser() {
    if (::geteuid() != 0) {
        return true;
    }
    const char* uid = std::getenv("SUDO_UID");
    const char* gid = std::getenv("SUDO_GID");
    if (!uid || !gid) {
        return false;
    }
    const passwd* user = ::getpwuid(static_cast<uid_t>(std::atol(uid)));
    const gid_t group = static_cast<gid_t>(std::atol(gid));
    // Root's own groups go too, before the user's identity is taken for good.
    if (!user || ::initgroups(user->pw_name, group) != 0 || ::setgid(group) != 0 ||
        ::setuid(user->pw_uid) != 0) {
        return false;
    }
    ::setenv("HOME", user->pw_dir, 1);
    return true;
}

// xdg-open in a process of its own that outlives this command: a browser it starts may run
// for hours.
bool openInBrowser(const std::string& url) {
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display || !onPath("xdg-open")) {
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (!becomeDesktopUser() || ::setsid() < 0 || ::fork() != 0) {
            ::_exit(0);
        }
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child;
}

} // namespace

int OpenDashboard(const Options& options, Database& database, std::ostream& out,
                  std::ostream& err) {
    const std::optional<std::string> address = serviceAddress(options);
    if (!address) {
        err << "vaskor-service: the operator's page opens on a loopback address: give "
               "--listen 127.0.0.1:PORT with the service's port\n";
        return 2;
    }
    // The page's own origin: no other page can make its requests.
    const std::string origin = "http://" + *address;
    TokenStore tokens(database);
    tokens.RemoveOrigin(origin);
    const IssuedToken issued =
        tokens.Add(kDashboardTokenName, origin, Scopes{Scope::Admin, Scope::Status});
    const std::string url = origin + "/#token=" + issued.token;
    out << url << '\n';
    if (openInBrowser(url)) {
        err << "vaskor-service: the operator's page is opening in the desktop's browser\n";
    } else {
        err << "vaskor-service: open this address in a browser of this till; it works until "
               "the next vaskor-service dashboard\n";
    }
    return 0;
}

} // namespace vaskor::service
