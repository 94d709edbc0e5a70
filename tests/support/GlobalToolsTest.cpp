// SPDX-License-Identifier: MIT
#include "support/GlobalTools.h"
#include "support/SettingsSearch.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Padding to a width, taking the right end and centring are checked at widths above, at and below
// the text's length, then the folder lookups against fixed paths.
TEST(TextLayout, FillsCutsAndCentres) {
    EXPECT_EQ(CompletaEspacos("abc", 5), "abc  ");
    EXPECT_EQ(CompletaEspacos("abcdef", 3), "abc");
    EXPECT_EQ(CompletaEspacos("", 4), "    ");
    EXPECT_EQ(CompletaEspacos("abc", 0), "");
    EXPECT_EQ(CompletaEspacos("abc", -2), "");
    EXPECT_EQ(CompletaCaracter("", '*', 6), "******");

    EXPECT_EQ(Direita("COM3", 1), "3");
    EXPECT_EQ(Direita("COM3", 9), "COM3");
    EXPECT_EQ(Direita("COM3", 0), "");

    // Five blanks are spare: two go left and three right, the odd one always trailing.
    EXPECT_EQ(Centraliza("ab", 7), "  ab   ");
    EXPECT_EQ(Centraliza("ab", 2), "ab");
    // Centring leaves a text that is too long whole, where CompletaEspacos cuts it.
    EXPECT_EQ(Centraliza("ab", 1), "ab");
    EXPECT_EQ(CentralizaCaracter("", '*', 3), "***");
    EXPECT_EQ(CentralizaCaracter("x", '-', 4), "-x--");
}

TEST(Folders, SystemFoldersAndTheExecutablesFolder) {
    EXPECT_EQ(DiretorioSistema(), "/etc");
    EXPECT_EQ(DiretorioWindows(), "/usr/local/etc");
    EXPECT_TRUE(fs::exists(fs::path(DiretorioExecutavel()) / "support_tests"));
}
