// SPDX-License-Identifier: MIT
#include "tests/framework/printers/CapturedPrinter.h"

namespace vaskor::test {

// Writes settings that route COM1 to a file, then brackets each call with deleting that file and
// reading it back, so Configure has to run before the first Call.
void CapturedPrinter::Configure(const std::string& printerKeys) const {
    ini_.Write("[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:" + capture_.string() +
               "\n[Impressora]\n" + printerKeys);
}

CapturedCall CapturedPrinter::Call(const std::function<int32_t()>& call) const {
    // Without this, bytes left by an earlier call would be read as this call's output.
    std::filesystem::remove(capture_);
    const CallAnswer answer = CallAndReply(call);
    return {answer.result, std::filesystem::exists(capture_) ? ReadFile(capture_) : std::string{},
            answer.reply};
}

} // namespace vaskor::test
