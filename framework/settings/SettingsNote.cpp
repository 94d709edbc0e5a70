// SPDX-License-Identifier: MIT
#include "framework/settings/SettingsNote.h"

namespace vaskor {

namespace {

// Builds the one-line note about ignored settings lines: the count covers the whole list, while
// the line number and the wording of the cause come from its first element alone.
const char* reason(IgnoredLine::Why why) {
    switch (why) {
    case IgnoredLine::Why::Unreadable:
        break;
    case IgnoredLine::Why::OutsideAnySection:
        return "chave fora de secao";
    case IgnoredLine::Why::RepeatedKey:
        return "chave repetida";
    case IgnoredLine::Why::RepeatedSection:
        return "secao repetida";
    case IgnoredLine::Why::InRepeatedSection:
        return "chave de secao repetida";
    case IgnoredLine::Why::NotAnEntry:
        return "sem chave=valor";
    }
    // Unreadable lands here, and so would a value outside the enumerators, so the caller never
    // appends a null pointer.
    return "ilegivel";
}

} // namespace

std::string IgnoredLinesNote(const std::vector<IgnoredLine>& ignored, const std::string& fileName) {
    if (ignored.empty()) {
        return {};
    }
    const IgnoredLine& first = ignored.front();
    // Only the first entry is tested; an unreadable file gets its own sentence, without count or
    // line number.
    if (first.why == IgnoredLine::Why::Unreadable) {
        return fileName + " ilegivel (UTF-16 invalido ou sem permissao): valem os padroes";
    }
    const bool one = ignored.size() == 1;
    return fileName + ": " + std::to_string(ignored.size()) +
           (one ? " linha ignorada" : " linhas ignoradas") + " (linha " +
           std::to_string(first.number) + ": " + reason(first.why) + ")";
}

} // namespace vaskor
