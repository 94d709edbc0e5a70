// SPDX-License-Identifier: MIT
#pragma once
// What a settings file held that no key was read from, said after the reply of a call that
// printed: a second [Portas] section or a line that is no key=value would otherwise count
// for nothing without a word.

#include "support/IniFile.h"

#include <string>
#include <vector>

namespace vaskor {

// "VASKOR.INI: 3 linhas ignoradas (linha 7: secao repetida)", the first line's reason only,
// so that the note stays short in a reply of 200 bytes; empty when nothing was ignored.
// fileName names the file.
std::string IgnoredLinesNote(const std::vector<IgnoredLine>& ignored, const std::string& fileName);

} // namespace vaskor
