// SPDX-License-Identifier: MIT
#pragma once
// The states as the fiscal documents name them: by their IBGE code (cUF, the first two
// digits of every access key).

#include <string_view>

namespace vaskor::xml {

// "SP" for "35"; empty for a code that names no state.
std::string_view StateOfCode(std::string_view cUF);

} // namespace vaskor::xml
