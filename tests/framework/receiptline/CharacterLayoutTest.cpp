// SPDX-License-Identifier: MIT
// What the text rendering cannot show: the box drawing a printer prints a table's rules in,
// where pictures and codes go, and the one layout refusal. The rendering itself is checked
// against the reference processor (the oracle test).

#include "framework/receiptline/CharacterLayout.h"

#include "framework/receiptline/UnicodeText.h"

#include <gtest/gtest.h>

namespace vaskor::receiptline {
namespace {

// The checks are EXPECT because ASSERT cannot stand in a function that returns a value. A refused
// layout is recorded as a failure and comes back as an empty Sheet.
Sheet laidOut(std::string_view text, int columns = 20) {
    const Result<Document> document = ReadReceiptLine(text);
    EXPECT_TRUE(document) << (document ? "" : document.Reason());
    Result<Sheet> sheet = LayOut(document.Value(), columns);
    EXPECT_TRUE(sheet) << (sheet ? "" : sheet.Reason());
    return sheet ? sheet.Value() : Sheet{};
}

// Keeps only the runs marked as rule, so the letters of a row drop out. Only the first piece of
// the row is read, and std::get throws if the item is not a Row.
std::string ruleText(const Item& item) {
    std::u32string text;
    for (const Run& run : std::get<Row>(item).pieces.front().runs) {
        text += run.rule ? run.text : U"";
    }
    return ToUtf8(text);
}

TEST(CharacterLayout, DrawsTablesInBoxDrawingWithTheirJunctions) {
    // Three columns share 20 cells less 4 uprights: 16, split as 5, 5 and 6. Two columns share 17,
    // split as 8 and 9. In the middle rule the upper uprights therefore end at cells 6 and 12 (┴)
    // and the lower one starts at cell 9 (┬), counted from 0. {b:space} closes the frame with item
    // 4.
    const Sheet sheet = laidOut("{b:line}\na|b|c\n-\nd|e\n{b:space}\n---");
    ASSERT_EQ(sheet.items.size(), 6u);
    EXPECT_EQ(ruleText(sheet.items[0]), "┌─────┬─────┬──────┐");
    EXPECT_EQ(ruleText(sheet.items[1]), "││││");
    EXPECT_EQ(ruleText(sheet.items[2]), "├─────┴──┬──┴──────┤");
    EXPECT_EQ(ruleText(sheet.items[4]), "└────────┴─────────┘");
    EXPECT_EQ(ruleText(sheet.items[5]), "────────────────────");
    EXPECT_EQ(TextRendering(sheet), "+-----+-----+------+\n"
                                    "|    a|  b  |c     |\n"
                                    "+-----+--+--+------+\n"
                                    "|       d|e        |\n"
                                    "+--------+---------+\n"
                                    "--------------------\n");
}

TEST(CharacterLayout, PlacesCodesAndPicturesInTheLinesWidthAndCarriesTheirLine) {
    const Sheet sheet = laidOut("{w:6,6;a:right;o:ean 3 hri}\n{c:5901234123457}\n=\n{x:\\x1b@}");
    ASSERT_EQ(sheet.items.size(), 3u);
    const auto& code = std::get<Code>(sheet.items[0]);
    EXPECT_EQ(code.line, 2);
    EXPECT_EQ(code.data, "5901234123457");
    EXPECT_EQ(code.option, (CodeOption{Symbol::Ean, 3, 72, true}));
    // Widths 6 and 6 and one more cell make 13; flush right in 20 columns, that leaves 7.
    EXPECT_EQ(code.area.left, 7);
    EXPECT_EQ(code.area.width, 13);
    EXPECT_TRUE(std::holds_alternative<PaperCut>(sheet.items[1]));
    EXPECT_EQ(std::get<RawCommand>(sheet.items[2]).bytes, "\x1b@");
}

TEST(CharacterLayout, RowsAreAsTallAsTheirTallestCharacter) {
    // Four carets make b three times as wide and high, so it alone decides the row's height.
    const Sheet sheet = laidOut("a ^^^^b^^^^ | ^^c^^");
    EXPECT_EQ(std::get<Row>(sheet.items[0]).height, 3);
}

TEST(CharacterLayout, RefusesATableRowWhoseWidthsHideEveryColumn) {
    // The text parses, so the refusal comes from LayOut, and laidOut would fail the test on it.
    // The line named is 4, the row, not 3, where the widths were set.
    const Result<Document> document = ReadReceiptLine("{b:line}\na|b\n{w:0,0}\nc|d");
    const Result<Sheet> sheet = LayOut(document.Value(), 20);
    ASSERT_FALSE(sheet);
    EXPECT_EQ(sheet.Reason(), "ReceiptLine linha 4: tabela sem coluna visivel (width)");
}

} // namespace
} // namespace vaskor::receiptline
