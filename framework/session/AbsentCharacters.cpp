// SPDX-License-Identifier: MIT
#include "framework/session/AbsentCharacters.h"

#include "support/Utf8.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vaskor {

namespace {

// The character itself where a reply can show it, else its code point: a control, or the
// mark of a byte that was no character.
std::string shown(char32_t character) {
    // ASCII falls below the limit too, so a letter would show as its code point; only from U+00A0
    // up is the character quoted.
    if (character >= 0xA0 && character != 0xFFFD) {
        return "'" + EncodeUtf8(character) + "'";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string code = "U+";
    // Highest digit first, always four of them: 0x81 gives 0, 0, 8, 1, hence "U+0081". Four are
    // enough, since what gets here is below U+00A0 or is U+FFFD.
    for (int shift = 12; shift >= 0; shift -= 4) {
        code += kHex[(character >> shift) & 0x0F];
    }
    return code;
}

std::string tableList(const std::vector<CodeTable>& tables) {
    std::string list;
    for (const CodeTable table : tables) {
        list += (list.empty() ? "" : ", ") + std::string(CodeTableName(table));
    }
    return list;
}

// Which of the printer's other tables have every character, else some of them, else none.
std::string advice(const std::u32string& absent, CodeTable table, const TableNumbers& printer) {
    const bool one = absent.size() == 1;
    std::vector<CodeTable> all;
    std::vector<CodeTable> some;
    for (const CodeTable other : kCodeTables) {
        if (other == table || !printer.Has(other)) {
            continue;
        }
        const auto has = [other](char32_t c) { return TableHas(other, c); };
        // A table goes in one list at most. The partial list is used only when no table has every
        // character.
        if (std::ranges::all_of(absent, has)) {
            all.push_back(other);
        } else if (std::ranges::any_of(absent, has)) {
            some.push_back(other);
        }
    }
    if (!all.empty()) {
        return std::string(one ? "existe" : "existem") + " em " + tableList(all);
    }
    if (!some.empty()) {
        return "alguns existem em " + tableList(some);
    }
    return one ? "nenhuma tabela o tem" : "nenhuma tabela os tem";
}

} // namespace

std::string AbsentCharactersNote(const std::u32string& absent, CodeTable table,
                                 const TableNumbers& printerTables, std::size_t room) {
    // Built before the list, because its length has to be set aside from room while characters are
    // added.
    const std::string tail = std::string(absent.size() == 1 ? " impresso" : " impressos") +
                             " como ? em " + CodeTableName(table) + " (" +
                             advice(absent, table, printerTables) + ")";
    std::string listed;
    for (std::size_t i = 0; i < absent.size(); ++i) {
        const std::string next = (i == 0 ? "" : ", ") + shown(absent[i]);
        // How many would remain uncounted if the list ended with this character: with five absent
        // and i at 1, the suffix to keep space for is " e mais 3".
        const std::size_t left = absent.size() - i - 1;
        const std::string rest = left == 0 ? "" : " e mais " + std::to_string(left);
        // Sizes are in bytes, so a quoted 'ç' takes four. The first character is listed without
        // this test, so a very small room can be exceeded. When the third of five does not fit,
        // two stay listed and "e mais 3" covers it and the two after it.
        if (i > 0 && listed.size() + next.size() + rest.size() + tail.size() > room) {
            return listed + " e mais " + std::to_string(absent.size() - i) + tail;
        }
        listed += next;
    }
    return listed + tail;
}

} // namespace vaskor
