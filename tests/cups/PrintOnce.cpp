// SPDX-License-Identifier: MIT
// Prints one line through the driver library, as a program of its own would, and shows the
// result and the reply on standard output.
#include "Vaskor_Declaracoes.h"

#include <cstdio>

int main(int argc, char** argv) {
    char reply[201];
    const int32_t result = Vaskor_EnviaBuffer(argc > 1 ? argv[1] : "");
    Vaskor_RetornoImpressora(reply);
    std::printf("%d %s\n", static_cast<int>(result), reply);
    return result == 1 ? 0 : 1;
}
