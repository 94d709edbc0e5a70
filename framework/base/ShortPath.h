#pragma once
// A path as a reply can carry it: whole when short, else its end (the file's own name and
// the folders nearest it, which tell the operator most) after "...", cut at a folder
// boundary where one is near and never inside a UTF-8 character.

#include <cstddef>
#include <string>
#include <string_view>

namespace vaskor {

std::string ShortPath(std::string_view path, std::size_t most);

} // namespace vaskor
