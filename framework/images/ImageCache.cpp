// SPDX-License-Identifier: MIT
#include "framework/images/ImageCache.h"

#include "framework/images/ImageFile.h"

#include <algorithm>

namespace vaskor::images {

std::optional<ImageCache::Image> ImageCache::find(const std::string& path,
                                                  const ImageRequest& request,
                                                  const FileIdentity& identity) {
    std::lock_guard lock(mutex_);
    const auto found = std::ranges::find_if(entries_, [&](const Entry& entry) {
        return entry.path == path && entry.request == request;
    });
    if (found == entries_.end()) {
        return std::nullopt;
    }
    Entry entry = std::move(*found);
    entries_.erase(found);
    if (entry.identity != identity) {
        return std::nullopt;
    }
    entries_.push_front(std::move(entry));
    return entries_.front().image;
}

void ImageCache::keep(Entry entry) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& kept) {
        return kept.path == entry.path && kept.request == entry.request;
    });
    entries_.push_front(std::move(entry));
    if (entries_.size() > kEntries) {
        entries_.pop_back();
    }
}

// The work is done outside the lock: two calls for different files decode side by side.
// A file that cannot be opened or read is tried again at every call, as that costs little
// and may mend itself; one that cannot be decoded is kept with its reason.
ImageCache::Image ImageCache::Load(const std::string& path, const ImageRequest& request) {
    if (const Result<> width = CheckImageWidth(request.width, request.paperDots); !width) {
        return width.Error();
    }
    const Result<ImageFile> file = ImageFile::Open(path);
    if (!file) {
        return file.Error();
    }
    if (std::optional<Image> kept = find(path, request, file->Identity())) {
        return std::move(*kept);
    }
    const Result<std::string> bytes = file->ReadAll();
    if (!bytes) {
        return bytes.Error();
    }
    Result<PrintableImage> made = make_(bytes.Value(), file->Name(), request);
    Image image = made ? Image(std::make_shared<const PrintableImage>(std::move(made).Value()))
                       : Image(made.Error());
    // A file changed just before it was read may change again within the same tick of its
    // clock without its identity showing it: it is read again next time.
    if (ChangedLongAgo(file->Identity())) {
        keep({path, request, file->Identity(), image});
    }
    return image;
}

} // namespace vaskor::images
