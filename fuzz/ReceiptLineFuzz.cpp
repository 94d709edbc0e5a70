// SPDX-License-Identifier: MIT
// The ReceiptLine reader, layout and encoder against what they promise for any document: a
// refusal is one printable line that names the line (or the size); an accepted document lays
// out in rows no wider than the paper, whose plain text has a line for each row, and makes
// a receipt that fits its paper and encodes as one job ending with the printer reset, or is
// refused in one line.

#include "framework/receiptline/ReceiptLineLayout.h"
#include "framework/settings/PrinterLanguages.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

namespace {

using vaskor::fuzz::Check;
using vaskor::fuzz::Escaped;

bool oneLine(const std::string& reason) {
    return !reason.empty() && std::ranges::none_of(reason, [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
}

void checkRefusal(const std::string& reason) {
    Check(oneLine(reason) && vaskor::fuzz::IsUtf8(reason) &&
              (reason.starts_with("ReceiptLine linha ") ||
               reason.starts_with("documento ReceiptLine com mais de")),
          "a refusal is one line that names where", [&] { return Escaped(reason); });
}

int rowWidth(const vaskor::receiptline::Row& row) {
    int width = 0;
    for (const auto& run : vaskor::receiptline::RunsFromMargin(row)) {
        width += int(run.text.size()) * run.style.width;
    }
    return width;
}

void checkSheet(const vaskor::receiptline::Sheet& sheet) {
    size_t rows = 0;
    for (const auto& item : sheet.items) {
        if (const auto* row = std::get_if<vaskor::receiptline::Row>(&item)) {
            ++rows;
            Check(rowWidth(*row) <= sheet.columns, "every row fits the paper's columns");
        }
    }
    const std::string text = vaskor::receiptline::TextRendering(sheet);
    Check(size_t(std::ranges::count(text, '\n')) == rows, "the plain text has a line per row");
    Check(vaskor::fuzz::IsUtf8(text), "the plain text is UTF-8");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vaskor::fuzz::Input input(data, size);
    static constexpr int kColumns[] = {48, 42, 32};
    const int columns = kColumns[input.Byte() % 3];
    const std::string_view text = input.Rest();
    const auto document = vaskor::receiptline::ReadReceiptLine(text);
    if (!document) {
        checkRefusal(document.Reason());
        return 0;
    }
    const auto sheet = vaskor::receiptline::LayOut(document.Value(), columns);
    if (!sheet) {
        checkRefusal(sheet.Reason());
        return 0;
    }
    checkSheet(sheet.Value());
    const auto language = vaskor::LanguageOf(vaskor::PrinterProfile{});
    auto receipt = vaskor::receiptline::ToReceipt(sheet.Value(), vaskor::PaperGeometry(columns),
                                                  language->DotsPerPictureRow(), true);
    if (!receipt) {
        checkRefusal(receipt.Reason());
        return 0;
    }
    Check(bool(vaskor::receipt::CheckWidth(receipt->layout)), "the receipt fits its paper");
    Check(language->Encode({{std::move(receipt->layout)}}).ends_with("\x1b@"),
          "a job ends with the printer reset");
    return 0;
}
