// SPDX-License-Identifier: MIT
#include "tests/framework/printers/TestPrinters.h"

#include "Vaskor_Declaracoes.h"
#include "support/SettingsSearch.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace vaskor::test {

// Keeps VASKOR.INI in the executable's folder for as long as a test needs it, and fetches the
// reply text that a library call leaves behind.
IniBesideExecutable::IniBesideExecutable() : path_(DiretorioExecutavel() + "/VASKOR.INI") {}

IniBesideExecutable::~IniBesideExecutable() {
    std::filesystem::remove(path_);
}

void IniBesideExecutable::Write(const std::string& content) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
}

std::string LastReply() {
    // Zero-filled, so it reads as an empty string if nothing is written into it.
    std::array<char, 256> buffer{};
    Vaskor_RetornoImpressora(buffer.data());
    return buffer.data();
}

CallAnswer CallAndReply(const std::function<int32_t()>& call) {
    // The reply is that of the thread's last call, so no other library call may come between these
    // two lines.
    const int32_t result = call();
    return {result, LastReply()};
}

} // namespace vaskor::test
