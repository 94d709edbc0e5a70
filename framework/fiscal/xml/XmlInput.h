// SPDX-License-Identifier: MIT
#pragma once
// A fiscal XML document from outside: read whole under a size cap and parsed without DTDs.
// A file that cannot be used is Refused with a short reason for the operator.

#include "framework/base/Result.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vaskor::xml {

// The most a kind of document may weigh, and its reply for a file above that.
struct SizeLimit {
    size_t maxBytes = 0;
    Failure (*tooLarge)(uint64_t bytes) = nullptr;
};

// The size is taken from the open file before reading, and the read stops at the cap even
// when the file grows meanwhile: a huge file never reaches memory. The text is given in
// UTF-8 when the file is in UTF-16 (see InUtf8), so that whoever looks at it sees the same
// document, whatever its encoding.
Result<std::string> ReadXmlFile(const std::string& path, const SizeLimit& limit);

// A document in UTF-16 (as Windows programs save "Unicode"), with or without its byte order
// mark, in UTF-8 without one; any other text as it is. Refused when the UTF-16 is broken.
Result<std::string> InUtf8(std::string_view contents);

// A parsed document: pugixml's tree over its own copy of the text, which pugixml parses in
// place. The copy's memory is the thread's and goes from one document to the next, so that
// a large file does not have the system map fresh memory for it at every job.
class XmlTree {
  public:
    XmlTree();
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

  private:
    friend Result<pugi::xml_node> ParseXml(XmlTree& xml, std::string_view contents,
                                           const SizeLimit& limit);

    std::string text_; // before the tree, which points into it
    pugi::xml_document document_;
};

// The document element of contents, parsed into xml. Refused: contents above the limit,
// empty, not well-formed (the reason says what and on which line, including what pugixml
// would let pass, see LenientlyAccepted), or with a DOCTYPE (no DTD or entity has a place
// in a fiscal document). pugixml never loads external entities. UTF-16 is read as UTF-8.
Result<pugi::xml_node> ParseXml(XmlTree& xml, std::string_view contents, const SizeLimit& limit);

// The local name of the document element as the text (UTF-8, as ReadXmlFile gives it) opens it
// ("nfeProc" for
// "<nfe:nfeProc ..."), seen without parsing: past a byte order mark, blanks, the XML
// declaration, processing instructions and comments, or as a DOCTYPE names it. Empty when
// the text starts otherwise. For a caller that picks the reader; the reader still checks
// the whole document.
std::string_view DocumentElementName(std::string_view contents);

// A document of a file: read under the limit, then parsed from memory by parse.
template <typename Document>
Result<Document> ReadXmlDocument(const std::string& path, const SizeLimit& limit,
                                 Result<Document> (*parse)(std::string_view)) {
    const Result<std::string> file = ReadXmlFile(path, limit);
    if (!file) {
        return file.Error();
    }
    return parse(file.Value());
}

} // namespace vaskor::xml
