// SPDX-License-Identifier: MIT
#include "framework/fiscal/xml/XmlInput.h"

#include "framework/base/ReplyText.h"
#include "framework/fiscal/xml/XmlProblem.h"
#include "framework/fiscal/xml/XmlText.h"
#include "support/UniqueFd.h"
#include "support/Utf16.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vaskor::xml {

namespace {

// ---- The file ------------------------------------------------------------------

// A path in a reply leaves room for the words around it within the 200 bytes.
constexpr std::size_t kPathInReply = 120;

Failure cannotOpen(int error, const std::string& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return Refused("xml.arquivo", "Arquivo XML nao encontrado: ", Quoted{path, kPathInReply});
    case EACCES:
    case EPERM:
        return Refused("xml.arquivo", "Sem permissao para ler o arquivo XML ",
                       Quoted{path, kPathInReply});
    default:
        return Refused("xml.arquivo",
                       "Nao foi possivel abrir o arquivo XML: " + SystemReason(error));
    }
}

Result<std::string> readCapped(int fd, size_t sizeHint, size_t maxBytes) {
    std::string contents;
    contents.reserve(sizeHint + 1);
    std::array<char, 65536> block;
    while (contents.size() <= maxBytes) {
        const size_t wanted = std::min(block.size(), maxBytes + 1 - contents.size());
        const ssize_t n = ::read(fd, block.data(), wanted);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Refused("xml.arquivo", "Erro ao ler o arquivo XML: " + SystemReason(errno));
        }
        if (n == 0) {
            break;
        }
        contents.append(block.data(), static_cast<size_t>(n));
    }
    return contents;
}

// ---- The encoding --------------------------------------------------------------

// UTF-16 is told by its byte order mark or, without one, by the '<' it must start with
// (XML 1.0, appendix F), which no 8-bit text follows with a NUL; any other text is left to
// the parser as it is, which reads UTF-8 and the 8-bit encodings a declaration names.
std::optional<Utf16Order> utf16Order(std::string_view contents) {
    if (const std::optional<Utf16Order> marked = Utf16ByteOrderMark(contents)) {
        return marked;
    }
    if (contents.starts_with(std::string_view("<\0", 2))) {
        return Utf16Order::LittleEndian;
    }
    if (contents.starts_with(std::string_view("\0<", 2))) {
        return Utf16Order::BigEndian;
    }
    return std::nullopt;
}

// ---- The document element's name ----------------------------------------------

// The text after the first `end`, or nothing when there is none.
std::string_view after(std::string_view text, std::string_view end) {
    // An unclosed comment or instruction gives empty text, which makes DocumentElementName return
    // an empty name.
    const size_t at = text.find(end);
    return at == std::string_view::npos ? std::string_view{} : text.substr(at + end.size());
}

std::string_view withoutLeadingBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

std::string_view localNameAt(std::string_view text) {
    // The bracket is among the stops for a DOCTYPE whose internal subset follows the name
    // directly, as in "<!DOCTYPE nfeProc[".
    const std::string_view name = text.substr(0, text.find_first_of(" \t\r\n/>["));
    return name.substr(name.find(':') + 1); // npos + 1 is 0: the whole name
}

// ---- The parse ---------------------------------------------------------------

// The copy of the text the thread's last document was parsed from, kept for the next one
// unless it grew past what a thread should hold between jobs (a DANFE of 990 items fits).
constexpr std::size_t kKeptCapacity = 1024 * 1024;
thread_local std::string keptText;

bool hasDoctype(const pugi::xml_document& xml) {
    return std::ranges::any_of(
        xml.children(), [](pugi::xml_node node) { return node.type() == pugi::node_doctype; });
}

} // namespace

Result<std::string> ReadXmlFile(const std::string& path, const SizeLimit& limit) {
    if (path.empty()) {
        return Refused("xml.arquivo", "Caminho do arquivo XML vazio");
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.Valid()) {
        return cannotOpen(errno, path);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return cannotOpen(errno, path);
    }
    if (S_ISDIR(info.st_mode)) {
        return Refused("xml.arquivo", "O caminho indicado e uma pasta, nao um arquivo XML");
    }
    if (!S_ISREG(info.st_mode)) {
        return Refused("xml.arquivo", "O caminho indicado nao e um arquivo comum");
    }
    if (static_cast<uint64_t>(info.st_size) > limit.maxBytes) {
        return limit.tooLarge(static_cast<uint64_t>(info.st_size));
    }
    Result<std::string> contents =
        readCapped(file.Get(), static_cast<size_t>(info.st_size), limit.maxBytes);
    // Text that is UTF-8 already is not copied again.
    return contents && utf16Order(contents.Value()) ? InUtf8(contents.Value()) : contents;
}

Result<std::string> InUtf8(std::string_view contents) {
    const std::optional<Utf16Order> order = utf16Order(contents);
    if (!order) {
        return std::string(contents);
    }
    std::optional<std::string> text = Utf8FromUtf16(contents, *order);
    if (!text) {
        return Refused("xml", "Arquivo XML em UTF-16 com caracteres invalidos");
    }
    return std::move(*text);
}

std::string_view DocumentElementName(std::string_view contents) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view kDoctype = "<!DOCTYPE";
    std::string_view text =
        contents.starts_with(kByteOrderMark) ? contents.substr(kByteOrderMark.size()) : contents;
    // Each pass drops leading blanks and one instruction or comment, so the text shrinks until a
    // name or something else is reached. The plain '<' test must come last, because the other
    // three openings also start with it. "<?xml?><!--a--><nfe:nfeProc>" takes three passes and
    // gives "nfeProc".
    for (;;) {
        text = withoutLeadingBlanks(text);
        if (text.starts_with("<?")) {
            text = after(text, "?>");
        } else if (text.starts_with("<!--")) {
            text = after(text, "-->");
        } else if (text.starts_with(kDoctype)) {
            return localNameAt(withoutLeadingBlanks(text.substr(kDoctype.size())));
        } else if (text.starts_with('<')) {
            return localNameAt(text.substr(1));
        } else {
            return {};
        }
    }
}

// Two documents parsed at once on one thread each have a copy: the first takes the kept
// one.
XmlTree::XmlTree() {
    text_.swap(keptText);
}

XmlTree::~XmlTree() {
    document_.reset();
    if (text_.capacity() <= kKeptCapacity && text_.capacity() > keptText.capacity()) {
        text_.swap(keptText);
    }
}

Result<pugi::xml_node> ParseXml(XmlTree& xml, std::string_view contents, const SizeLimit& limit) {
    if (contents.size() > limit.maxBytes) {
        return limit.tooLarge(contents.size());
    }
    std::string converted;
    if (utf16Order(contents)) {
        Result<std::string> utf8 = InUtf8(contents);
        if (!utf8) {
            return utf8.Error();
        }
        converted = std::move(utf8).Value();
    }
    const std::string_view text = utf16Order(contents) ? std::string_view(converted) : contents;
    if (TrimBlanks(text).empty()) {
        return Refused("xml", "Arquivo XML vazio");
    }
    // pugixml parses a copy, so that text still tells the line of an error; with its
    // terminating NUL, as pugixml's own copy would have it. parse_doctype only to see a
    // DOCTYPE and refuse it; pugixml never loads external entities nor expands declared ones.
    xml.text_.assign(text);
    const pugi::xml_parse_result parsed = xml.document_.load_buffer_inplace(
        xml.text_.data(), xml.text_.size() + 1,
        pugi::parse_default | pugi::parse_doctype | pugi::parse_embed_pcdata);
    if (!parsed) {
        return Refused("xml", "Arquivo nao e um XML valido: " + XmlProblem(parsed, text));
    }
    if (hasDoctype(xml.document_)) {
        return Refused("xml", "XML com DOCTYPE recusado: DTD e entidades nao sao aceitas");
    }
    if (const std::optional<std::string> problem =
            LenientlyAccepted(xml.document_, text, xml.text_)) {
        return Refused("xml", "Arquivo nao e um XML valido: " + *problem);
    }
    return xml.document_.document_element();
}

} // namespace vaskor::xml
