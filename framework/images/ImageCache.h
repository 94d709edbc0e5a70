// SPDX-License-Identifier: MIT
#pragma once
// Printable images kept while their files are unchanged, so that a logo printed on every
// receipt is decoded once; and so is a file that could not be decoded, whose reason is kept
// the same way. A file counts as unchanged by the rule the settings file follows (see
// FileIdentity): same identity, and last changed well before it was read.

#include "framework/images/PrintableImage.h"
#include "support/FileIdentity.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vaskor::images {

class ImageCache {
  public:
    // Files kept at once: a logo or two in use, and a few tried meanwhile. Each is at most
    // kMostImageHeight rows of the paper's width, about a megabyte.
    static constexpr std::size_t kEntries = 8;

    // How a file's bytes become its image: MakePrintableImage, or for a test a stand-in
    // that counts the work done.
    using Maker = std::function<Result<PrintableImage>(
        std::string_view bytes, std::string_view name, const ImageRequest& request)>;
    explicit ImageCache(Maker make = MakePrintableImage) : make_(std::move(make)) {}

    using Image = Result<std::shared_ptr<const PrintableImage>>;

    // The image of the file at path as the request wants it; refused with the reason when
    // the request or the file cannot be used.
    Image Load(const std::string& path, const ImageRequest& request);

  private:
    struct Entry {
        std::string path;
        ImageRequest request;
        FileIdentity identity;
        Image image; // or why the file could not be made into one
    };

    std::optional<Image> find(const std::string& path, const ImageRequest& request,
                              const FileIdentity& identity);
    void keep(Entry entry);

    Maker make_;
    std::mutex mutex_;
    std::deque<Entry> entries_; // the most recently used first
};

} // namespace vaskor::images
