// SPDX-License-Identifier: MIT
#pragma once
// A laid-out receipt's elements of one kind, for the layout tests of every fiscal receipt.

#include "ReceiptLayout.h"

#include <string>
#include <vector>

namespace vaskor::receipt::test {

template <typename T> std::vector<T> ElementsOf(const Layout& layout) {
    std::vector<T> result;
    for (const Element& element : layout.elements) {
        if (const auto* value = std::get_if<T>(&element)) {
            result.push_back(*value);
        }
    }
    return result;
}

inline std::vector<std::string> TextsOf(const Layout& layout) {
    std::vector<std::string> texts;
    for (const TextLine& line : ElementsOf<TextLine>(layout)) {
        texts.push_back(line.text);
    }
    return texts;
}

} // namespace vaskor::receipt::test
