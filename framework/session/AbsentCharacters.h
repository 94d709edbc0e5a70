// SPDX-License-Identifier: MIT
#pragma once
// What a reply says of the characters a code table lacks: they print as '?', so the
// operator is told which ones, and which of the other tables has them.

#include "CodeTables.h"

#include <cstddef>
#include <string>

namespace vaskor {

// "'ç', 'ã' impressos como ? em PC437 (existem em PC850, PC860)", within room bytes where
// it can be: characters that do not fit are counted ("e mais 3"), the advice is kept.
std::string AbsentCharactersNote(const std::u32string& absent, CodeTable table, std::size_t room);

} // namespace vaskor
