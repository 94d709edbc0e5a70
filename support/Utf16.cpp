// SPDX-License-Identifier: MIT
#include "support/Utf16.h"

#include <iconv.h>

namespace vaskor {

namespace {

// Converts whole strings between UTF-8 and UTF-16 through an iconv handle opened for each call,
// and finds, strips or adds the byte order mark. A handle that cannot be opened and input that
// cannot be converted both give nothing, which the two conversion functions pass on.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

const char* nameOf(Utf16Order order) {
    return order == Utf16Order::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

class Conversion {
  public:
    Conversion(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Conversion() {
        if (handle_ != kNone) {
            iconv_close(handle_);
        }
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // The whole of text converted; nothing when any of it cannot be. No character takes
    // more than twice its bytes in the other form (ASCII: 1 byte in UTF-8, 2 in UTF-16).
    std::optional<std::string> Of(std::string_view text) const {
        if (handle_ == kNone) {
            return std::nullopt;
        }
        std::string out(text.size() * 2 + 4, '\0');
        // iconv asks for a non-const pointer but does not write to the input.
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* next = out.data();
        std::size_t outLeft = out.size();
        // A sequence cut off at the end also gives -1, so such input is refused, not shortened.
        if (iconv(handle_, &in, &inLeft, &next, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        // Three ASCII bytes to UTF-16 get 10 bytes of room, use 6 and leave 4 to cut.
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t handle_;
};

} // namespace

std::optional<Utf16Order> Utf16ByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        return Utf16Order::LittleEndian;
    }
    if (bytes.starts_with("\xFE\xFF")) {
        return Utf16Order::BigEndian;
    }
    return std::nullopt;
}

std::optional<std::string> Utf8FromUtf16(std::string_view bytes, Utf16Order order) {
    std::optional<std::string> text = Conversion("UTF-8", nameOf(order)).Of(bytes);
    // With the order named, iconv keeps a leading mark as a character, here three UTF-8 bytes.
    if (text && text->starts_with(kUtf8ByteOrderMark)) {
        text->erase(0, kUtf8ByteOrderMark.size());
    }
    return text;
}

std::optional<std::string> Utf16FromUtf8(std::string_view utf8, Utf16Order order) {
    const std::optional<std::string> text = Conversion(nameOf(order), "UTF-8").Of(utf8);
    if (!text) {
        return std::nullopt;
    }
    // For the same reason iconv writes no mark itself.
    return (order == Utf16Order::LittleEndian ? "\xFF\xFE" : "\xFE\xFF") + *text;
}

} // namespace vaskor
