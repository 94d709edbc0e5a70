// SPDX-License-Identifier: MIT
// A file printed again unchanged is not decoded again; a change, or a request for another
// size, is.

#include "framework/images/ImageCache.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"

#include <gtest/gtest.h>

#include <thread>

namespace vaskor::images {
namespace {

using namespace std::chrono_literals;

ImageRequest Wide(int width) {
    return {width, 576, {}};
}

std::string Square(uint8_t grey) {
    return test::PngBytes(test::RgbaPng(40, 40, [=](int, int) {
        return std::array<uint8_t, 4>{grey, grey, grey, 255};
    }));
}

// Past the tick of the file system's clock, so that a change to come would show.
void LetItSettle() {
    std::this_thread::sleep_for(50ms);
}

TEST(ImageCache, AnUnchangedFileIsDecodedOnceAChangedOneAgain) {
    const test::TemporaryFolder folder;
    const std::string path = folder.File("logo.png");
    test::WriteFile(path, Square(0));
    LetItSettle();
    ImageCache cache;
    const auto first = cache.Load(path, {});
    ASSERT_TRUE(first) << first.Reason();
    EXPECT_EQ(cache.Load(path, {}).Value(), first.Value());
    const auto wider = cache.Load(path, Wide(80));
    ASSERT_TRUE(wider);
    EXPECT_NE(wider.Value(), first.Value());
    EXPECT_EQ(wider.Value()->width, 80);

    test::WriteFile(path, Square(255));
    LetItSettle();
    const auto changed = cache.Load(path, {});
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->get(), first->get());
    EXPECT_NE(changed.Value()->dots, first.Value()->dots);
}

// Changed in the same tick of the clock as the read, a file could change again unseen.
TEST(ImageCache, AFileChangedJustBeforeItWasReadIsReadAgain) {
    const test::TemporaryFolder folder;
    const std::string path = folder.File("logo.png");
    test::WriteFile(path, Square(0));
    ImageCache cache;
    const auto first = cache.Load(path, {});
    ASSERT_TRUE(first);
    EXPECT_NE(cache.Load(path, {}).Value(), first.Value());
}

// A logo that cannot be decoded would otherwise cost its whole decoding on every receipt.
TEST(ImageCache, AFileThatCannotBeDecodedIsNotDecodedAgainUntilItChanges) {
    const test::TemporaryFolder folder;
    const std::string path = folder.File("logo.png");
    const std::string square = Square(0);
    test::WriteFile(path, square.substr(0, square.size() / 2));
    LetItSettle();
    int decoded = 0;
    ImageCache cache(
        [&](std::string_view bytes, std::string_view name, const ImageRequest& request) {
            ++decoded;
            return MakePrintableImage(bytes, name, request);
        });
    const auto first = cache.Load(path, {});
    ASSERT_FALSE(first);
    const auto again = cache.Load(path, {});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.Reason(), first.Reason());
    EXPECT_EQ(decoded, 1);

    test::WriteFile(path, square);
    LetItSettle();
    EXPECT_TRUE(cache.Load(path, {}));
    EXPECT_EQ(decoded, 2);
}

TEST(ImageCache, TheWidthIsCheckedBeforeTheFile) {
    ImageCache cache;
    const auto image = cache.Load("/nao/existe.png", Wide(-3));
    ASSERT_FALSE(image);
    EXPECT_NE(image.Reason().find("Largura -3"), std::string::npos) << image.Reason();
}

} // namespace
} // namespace vaskor::images
