// Paths cut to fit a reply: the end kept, from a folder boundary, never half a character.

#include "ShortPath.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

TEST(ShortPath, KeepsTheEndFromAFolderBoundary) {
    const struct {
        std::string path;
        std::size_t most;
        std::string shortened;
    } cases[] = {
        {"/tmp/cupom.xml", 14, "/tmp/cupom.xml"},
        {"/home/ana/cupons/2024/cupom.xml", 20, ".../2024/cupom.xml"},
        {"/home/ana/cupons/cupom-de-venda-numero-123.xml", 20, "...da-numero-123.xml"},
        {"/pasta/ação/x", 8, ".../x"},
        {"/pasta/ação", 6, "...ão"},
        {"/pasta/ação", 5, "...o"}, // not from inside the 'ã'
    };
    for (const auto& c : cases) {
        const std::string shortened = ShortPath(c.path, c.most);
        EXPECT_EQ(shortened, c.shortened) << c.path;
        EXPECT_LE(shortened.size(), std::max<std::size_t>(c.most, 3)) << c.path;
    }
}

} // namespace
} // namespace vaskor
