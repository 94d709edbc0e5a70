// SPDX-License-Identifier: MIT
#pragma once
// Printable images kept while their files are unchanged, so that a logo printed on every
// receipt is decoded once. A file counts as unchanged by the rule the settings file
// follows (see FileIdentity): same identity, and last changed well before it was read.

#include "FileIdentity.h"
#include "PrintableImage.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace vaskor::images {

class ImageCache {
  public:
    // Files kept at once: a logo or two in use, and a few tried meanwhile. Each is at most
    // kMostImageHeight rows of the paper's width, about a megabyte.
    static constexpr std::size_t kEntries = 8;

    // The image of the file at path as the request wants it; refused with the reason when
    // the request or the file cannot be used.
    Result<std::shared_ptr<const PrintableImage>> Load(const std::string& path,
                                                       const ImageRequest& request);

  private:
    struct Entry {
        std::string path;
        ImageRequest request;
        FileIdentity identity;
        std::shared_ptr<const PrintableImage> image;
    };

    std::shared_ptr<const PrintableImage> find(const std::string& path, const ImageRequest& request,
                                               const FileIdentity& identity);
    void keep(Entry entry);

    std::mutex mutex_;
    std::deque<Entry> entries_; // the most recently used first
};

} // namespace vaskor::images
