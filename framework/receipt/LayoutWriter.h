// SPDX-License-Identifier: MIT
#pragma once
// Writes a receipt's layout line by line: texts wrapped to the paper in its body font or
// in small print, labels with their values at the right edge, rules between blocks, and
// the symbols.

#include "framework/receipt/Layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace vaskor::receipt {

// The body of a receipt is in the widest font the paper gives its columns; small print
// (dense parts such as an item table) is in the narrow font B.
enum class Print { Body, Small };

class LayoutWriter {
  public:
    explicit LayoutWriter(const PaperGeometry& paper);

    const PaperGeometry& Paper() const { return layout_.paper; }
    size_t Columns(Print print) const;

    // Lines already fitted to Columns(print).
    void Lines(const std::vector<std::string>& texts, bool bold, Print print, Alignment alignment);
    void Text(std::string_view text, bool bold = false, Print print = Print::Body);
    void Centred(std::string_view text, bool bold = false, Print print = Print::Body);
    void LabelAndValue(std::string_view label, std::string_view value, bool bold = false,
                       Print print = Print::Body);
    // A line of the character across the body's columns.
    void FullWidth(char character);
    void Blank();
    // A rule of '-' that sets a block apart; none when the last line already is a rule, so
    // that a block with nothing to show adds no second one.
    void Separator();
    void Add(Element element);

    Layout Finish() { return std::move(layout_); }

  private:
    bool endsWithRule() const;

    Layout layout_;
};

} // namespace vaskor::receipt
