// SPDX-License-Identifier: MIT
#include "framework/receipt/LayoutWriter.h"

#include "framework/receipt/TextFitting.h"

namespace vaskor::receipt {

namespace {

// Builds a Layout by appending to its elements. The text methods pick a font through Print, wrap
// to the columns that font has on the paper, and hand the result to Lines, which stores one
// TextLine per string. Separator looks back at the last element before it adds anything. Finish
// moves the layout out, so it comes last.
Font fontOf(const PaperGeometry& paper, Print print) {
    return print == Print::Small ? Font::B : paper.BodyFont();
}

} // namespace

LayoutWriter::LayoutWriter(const PaperGeometry& paper) {
    layout_.paper = paper;
}

size_t LayoutWriter::Columns(Print print) const {
    return static_cast<size_t>(layout_.paper.ColumnsOf(fontOf(layout_.paper, print)));
}

void LayoutWriter::Lines(const std::vector<std::string>& texts, bool bold, Print print,
                         Alignment alignment) {
    for (const std::string& text : texts) {
        layout_.elements.push_back(TextLine{text, bold, fontOf(layout_.paper, print), alignment});
    }
}

void LayoutWriter::Text(std::string_view text, bool bold, Print print) {
    Lines(Wrap(text, Columns(print)), bold, print, Alignment::Left);
}

void LayoutWriter::Centred(std::string_view text, bool bold, Print print) {
    Lines(Wrap(text, Columns(print)), bold, print, Alignment::Center);
}

void LayoutWriter::LabelAndValue(std::string_view label, std::string_view value, bool bold,
                                 Print print) {
    // The qualifier is needed: inside the class the plain name finds this method, not the fitting
    // function.
    Lines(receipt::LabelAndValue(label, value, Columns(print)), bold, print, Alignment::Left);
}

void LayoutWriter::FullWidth(char character) {
    Text(std::string(Columns(Print::Body), character));
}

void LayoutWriter::Blank() {
    // Wrap turns an empty text into one empty line, so an element is still added.
    Text("");
}

void LayoutWriter::Separator() {
    if (!endsWithRule()) {
        FullWidth('-');
    }
}

void LayoutWriter::Add(Element element) {
    layout_.elements.push_back(std::move(element));
}

bool LayoutWriter::endsWithRule() const {
    if (layout_.elements.empty()) {
        return false;
    }
    const auto* line = std::get_if<TextLine>(&layout_.elements.back());
    if (line == nullptr) {
        return false;
    }
    const std::string text = line->Text();
    // Any single repeated byte that fills the font's columns counts as a rule, so a full line of
    // '=' also holds back the separator, while a short "---" does not.
    return !text.empty() && text == std::string(text.size(), text.front()) &&
           Width(text) == static_cast<size_t>(layout_.paper.ColumnsOf(line->font));
}

} // namespace vaskor::receipt
