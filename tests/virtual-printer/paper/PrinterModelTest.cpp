// SPDX-License-Identifier: MIT
// The printer families the virtual printer plays, read from the driver library's data file
// on the printer's own terms.
#include "tools/virtual-printer/paper/PrinterModel.h"

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

// The name list must not be empty, or the loop would pass without loading a single model. Each
// name is then loaded by itself, so a profile that is listed but cannot be read fails here with
// its name and the reason.
TEST(PrinterModel, EachProfileOfTheDataFileCanBePlayed) {
    const std::vector<std::string> names = ProfilesToPlay();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const Result<PrinterModel> model = ModelOfProfile(name);
        // This stops the test before the model is dereferenced below, because a failed result
        // holds an error and no model.
        ASSERT_TRUE(model) << name << ": " << model.Error().WholeReason();
        EXPECT_EQ(model->profile, name);
        EXPECT_TRUE(model->codeTables.contains(0)) << name << ": PC437 is 0 in every family";
    }
}

TEST(PrinterModel, AFamilyKnowsItsNumbersAndLacksWhatTheDataFileSays) {
    const PrinterModel wincor = ModelOfProfile("WINCOR").Value();
    // Comparing the whole map also pins what is absent: code table 2 must stay out, although 1 and
    // 3 are there.
    EXPECT_EQ(wincor.codeTables,
              (std::map<int, std::string>{{0, "IBM437"}, {1, "IBM850"}, {3, "IBM860"}}));
    EXPECT_FALSE(wincor.qrCode);
    EXPECT_FALSE(wincor.rasterImage);
    EXPECT_TRUE(wincor.graphics);
    EXPECT_EQ(wincor.cutter, CutterKind::FullAndPartial);
    // No width is a value of its own here, distinct from a number such as the 384 expected below.
    EXPECT_EQ(wincor.paperWidth, std::nullopt);

    const PrinterModel generic = ModelOfProfile("generico58").Value();
    EXPECT_EQ(generic.cutter, CutterKind::None);
    EXPECT_EQ(generic.paperWidth, 384);
    EXPECT_TRUE(generic.rasterImage);
    // One expectation covers four abilities, so a failure does not tell which of them turned up.
    EXPECT_FALSE(generic.graphics || generic.columns24 || generic.columns8 || generic.qrCode);

    const PrinterModel impact = ModelOfProfile("impacto").Value();
    EXPECT_EQ(impact.codeTables, (std::map<int, std::string>{{0, "IBM437"}}));
    EXPECT_TRUE(impact.columns8);
    EXPECT_FALSE(impact.columns24 || impact.rasterImage || impact.graphics);

    const PrinterModel epson = ModelOfProfile("epson").Value();
    EXPECT_TRUE(epson.qrCode && epson.rasterImage && epson.graphics && epson.columns24 &&
                epson.columns8);
    EXPECT_EQ(ModelOfProfile("epson512")->paperWidth, 512);
}

TEST(PrinterModel, AnUnknownProfileIsSaidSo) {
    const Result<PrinterModel> model = ModelOfProfile("star");
    ASSERT_FALSE(model);
    // The full text is compared, so the message must repeat the requested name and mention the
    // data file.
    EXPECT_EQ(model.Error().WholeReason(), "no profile named 'star' in printer-profiles.ini");
}

} // namespace
} // namespace vaskor::vp
