// SPDX-License-Identifier: MIT
#pragma once
// What the layout tests of every fiscal receipt share: the papers the settings describe and
// a laid-out receipt's elements of one kind.

#include "framework/receipt/Layout.h"
#include "framework/settings/PrinterLanguages.h"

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
        texts.push_back(line.Text());
    }
    return texts;
}

// The digits of an access key's barcode (KeyBarcode).
inline std::string KeyDigits(const Barcode& barcode) {
    return barcode.data.substr(2);
}

// The job's bytes as the library sends them to a printer of the profile (epson by default).
inline std::string BytesOf(const Job& job, const PrinterProfile& printer = {}) {
    return LanguageOf(printer)->Encode(job);
}

inline Result<std::string> BytesOf(const Result<Job>& job, const PrinterProfile& printer = {}) {
    if (!job) {
        return job.Error();
    }
    return BytesOf(job.Value(), printer);
}

} // namespace vaskor::receipt::test
