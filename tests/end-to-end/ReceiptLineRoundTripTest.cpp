// SPDX-License-Identifier: MIT
// Every ReceiptLine example printed through the library on the virtual printer playing each
// built-in profile, on 80 and 58 mm paper, and read back: the transcript holds the layout's
// rows as the printer prints them (accents in the profile's table, '?' for what it lacks),
// and the barcodes and QR Codes decode to the document's data.
#include "tests/virtual-printer/harness/BarcodeReader.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"

#include "Vaskor_Declaracoes.h"
#include "framework/printer/CodeTables.h"
#include "framework/receiptline/CharacterLayout.h"
#include "framework/receiptline/UnicodeText.h"
#include "tests/common/TestFiles.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace vaskor::vp {
namespace {

using namespace test;
using vaskor::test::ReadFile;
using vaskor::test::WriteFile;

struct Paper {
    const char* name;
    int columns;
    const char* settings; // [Impressora] keys beside Perfil
};

struct PlayedProfile {
    const char* name;
    bool cutter;
    CodeTable table; // the one PC850 text prints in
    std::vector<Paper> papers;
};

const PlayedProfile kProfiles[] = {
    {"epson",
     true,
     CodeTable::PC850,
     {{"80 mm", 48, ""}, {"58 mm", 32, "Colunas=32\nPontosLinha=384\n"}}},
    {"epson512",
     true,
     CodeTable::PC850,
     {{"80 mm", 42, ""}, {"58 mm", 32, "Colunas=32\nPontosLinha=384\n"}}},
    {"wincor",
     true,
     CodeTable::PC850,
     {{"80 mm", 48, ""}, {"58 mm", 42, "Colunas=42\nPontosLinha=384\n"}}},
    {"generico58", false, CodeTable::PC850, {{"58 mm", 32, ""}, {"58 mm", 42, "Colunas=42\n"}}},
    {"impacto", true, CodeTable::PC437, {{"76 mm", 32, ""}}},
};

std::vector<std::filesystem::path> examples() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(RECEIPTLINE_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".receipt") {
            paths.push_back(entry.path());
        }
    }
    std::ranges::sort(paths);
    return paths;
}

std::string lastReply() {
    char reply[201] = {};
    Vaskor_RetornoImpressora(reply);
    return reply;
}

// The rows as the printer's transcript writes them: each character once whatever its width,
// in the printer's table, trailing spaces dropped.
std::string printedRows(const receiptline::Sheet& sheet, CodeTable table) {
    std::string text;
    for (const receiptline::Item& item : sheet.items) {
        const auto* row = std::get_if<receiptline::Row>(&item);
        if (row == nullptr) {
            continue;
        }
        std::u32string line;
        for (const receiptline::Run& run : receiptline::RunsFromMargin(*row)) {
            for (const char32_t c : run.text) {
                line += TableHas(table, c) ? c : U'?';
            }
        }
        line.erase(line.find_last_not_of(U' ') + 1);
        text += receiptline::ToUtf8(line) + "\n";
    }
    return text;
}

// The transcript's text lines, without the printer's notes ([raster image ...], cuts) and
// their trailing spaces.
std::string textLines(const std::string& transcript) {
    std::istringstream in(transcript);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with('[') || line.starts_with("--------")) {
            continue;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

// The data of every code in the document.
QStringList codesOf(const receiptline::Sheet& sheet) {
    QStringList codes;
    for (const receiptline::Item& item : sheet.items) {
        if (const auto* code = std::get_if<receiptline::Code>(&item)) {
            codes << QString::fromStdString(code->data);
        }
    }
    return codes;
}

class Printed {
  public:
    Printed(const PlayedProfile& profile, const Paper& paper)
        : printer_({"--profile", profile.name, "--settle-ms", "300"}), cutter_(profile.cutter) {
        WriteFile(iniPath(), "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=" +
                                 printer_.PortValue(false).toStdString() +
                                 "\n[Impressora]\nPerfil=" + profile.name + "\n" + paper.settings);
    }
    ~Printed() { std::filesystem::remove(iniPath()); }

    bool Ready() const { return printer_.Ready(); }

    // The papers a document came out on: one for each cut, or all on one without a cutter.
    std::vector<QString> Print(const std::string& document, size_t cuts) {
        EXPECT_EQ(Vaskor_ImprimeReceiptLine(document.c_str()), 1) << lastReply();
        std::vector<QString> papers;
        for (size_t i = 0; i < (cutter_ ? cuts : 1); ++i) {
            const QString png =
                cutter_ ? printer_.WaitForReceipt()
                        : printer_.WaitForLine("uncut ").value_or(QString()).section(' ', 2);
            EXPECT_FALSE(png.isEmpty()) << "paper " << i + 1;
            papers.push_back(png);
        }
        return papers;
    }

  private:
    static std::string iniPath() {
        return QDir(QCoreApplication::applicationDirPath()).filePath("VASKOR.INI").toStdString();
    }

    PrinterProcess printer_;
    bool cutter_;
};

bool isBlank(const receiptline::Item& item) {
    const auto* row = std::get_if<receiptline::Row>(&item);
    return row != nullptr &&
           std::ranges::all_of(receiptline::RunsFromMargin(*row), [](const auto& run) {
               return run.text.find_first_not_of(U' ') == std::u32string::npos;
           });
}

// A paper for each of the document's cuts, and one more when something but blank lines
// follows the last.
size_t papersOf(const receiptline::Sheet& sheet) {
    size_t papers = 0;
    bool open = false;
    for (const receiptline::Item& item : sheet.items) {
        const bool cut = std::holds_alternative<receiptline::PaperCut>(item);
        papers += cut ? 1 : 0;
        open = cut ? false : open || !isBlank(item);
    }
    return papers + (open ? 1 : 0);
}

std::string withoutTrailingBlankLines(std::string text) {
    while (text.ends_with("\n\n")) {
        text.pop_back();
    }
    return text == "\n" ? "" : text;
}

// A printer without a cutter keeps the paper whole, so each document gets a printer of its
// own there.
TEST(ReceiptLineRoundTrip, EveryExamplePrintsItsRowsAndCodesOnEveryProfileAndPaper) {
    for (const PlayedProfile& profile : kProfiles) {
        for (const Paper& paper : profile.papers) {
            SCOPED_TRACE(std::string(profile.name) + ", " + paper.name + ", " +
                         std::to_string(paper.columns) + " columns");
            std::optional<Printed> printer;
            for (const std::filesystem::path& example : examples()) {
                SCOPED_TRACE(example.filename().string());
                if (!printer || !profile.cutter) {
                    printer.emplace(profile, paper);
                }
                ASSERT_TRUE(printer->Ready());
                const std::string document = ReadFile(example);
                const auto sheet = receiptline::LayOut(
                    receiptline::ReadReceiptLine(document).Value(), paper.columns);
                ASSERT_TRUE(sheet);
                const std::string rows =
                    withoutTrailingBlankLines(printedRows(sheet.Value(), profile.table));
                std::string transcript;
                QStringList read;
                for (const QString& png : printer->Print(document, papersOf(sheet.Value()))) {
                    transcript += Transcript(png);
                    QString error;
                    read << ReadBarcodes(png, Reader::Zbar, &error);
                }
                EXPECT_EQ(withoutTrailingBlankLines(textLines(transcript)), rows);
                for (const QString& code : codesOf(sheet.Value())) {
                    EXPECT_TRUE(read.contains(code))
                        << code.toStdString() << " not read from " << read.join(", ").toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace vaskor::vp
