// SPDX-License-Identifier: MIT
#pragma once
// What the layout tests of every fiscal receipt share: the papers the settings describe and
// a laid-out receipt's elements of one kind.

#include "ReceiptLayout.h"

#include <string>
#include <vector>

namespace vaskor::receipt::test {

// Every paper the settings describe: Colunas 48, 42 and 32, and 42 on 512 dots.
inline const PaperGeometry kEveryPaper[] = {PaperGeometry(48), PaperGeometry(42), PaperGeometry(32),
                                            PaperGeometry(42, 512)};

inline std::string NameOf(const PaperGeometry& paper) {
    return std::to_string(paper.Columns()) + " columns on " + std::to_string(paper.Dots());
}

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
