// SPDX-License-Identifier: MIT
#pragma once
// What a reply says of the characters a code table lacks: they print as '?', so the
// operator is told which ones, and which of the other tables the printer has holds them.

#include "framework/printer/CodeTables.h"

#include <cstddef>
#include <string>

namespace vaskor {

// "'ç', 'ã' impressos como ? em PC437 (existem em PC850, PC860)", within room bytes where
// it can be: characters that do not fit are counted ("e mais 3"), the advice is kept. Only
// the tables the printer has are advised.
std::string AbsentCharactersNote(const std::u32string& absent, CodeTable table,
                                 const TableNumbers& printerTables, std::size_t room);

} // namespace vaskor
