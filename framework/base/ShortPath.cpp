/*
 * Keeps the end of a path longer than the limit, from the first '/' at or after the cut when there
 * is one.
 */
#include "ShortPath.h"

namespace vaskor {

namespace {

constexpr std::string_view kCut = "...";

bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string ShortPath(std::string_view path, std::size_t most) {
    if (path.size() <= most) {
        return std::string(path);
    }
    const std::size_t kept = most > kCut.size() ? most - kCut.size() : 0;
    std::size_t start = path.size() - kept;
    // With most 20, the 26 bytes of /home/loja/cupons/nota.xml keep 17 from index 9; the next '/'
    // is at 10, giving .../cupons/nota.xml. A '/' that ends the path is passed over.
    const std::size_t folder = path.find('/', start);
    if (folder != std::string_view::npos && folder < path.size() - 1) {
        start = folder;
    }
    while (start < path.size() && continuesCharacter(path[start])) {
        ++start;
    }
    return std::string(kCut) + std::string(path.substr(start));
}

} // namespace vaskor
