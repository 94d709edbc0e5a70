// SPDX-License-Identifier: MIT
#include "tools/service/JobRequest.h"

#include "support/Base64.h"
#include "tools/service/Names.h"

#include <nlohmann/json.hpp>

#include <array>
#include <set>

namespace vaskor::service {

namespace {

using Json = nlohmann::json;

// A job is a flat object: anything deeper is no job, and is refused while parsing, before
// it costs memory or stack.
constexpr int kDeepestJson = 4;

// A new kind needs its row here with the 8 raised, its case in membersOf and readContent, and its
// name in the sentence DecodeJobRequest gives for an unknown kind. KindName and KindNamed both
// search this table, so the two directions cannot drift apart.
constexpr NameTable<JobKind, 8> kKinds{{
    {JobKind::ReceiptLine, "receiptline"},
    {JobKind::Nfce, "nfce"},
    {JobKind::Sat, "sat"},
    {JobKind::Text, "text"},
    {JobKind::Image, "image"},
    {JobKind::Raw, "raw"},
    {JobKind::Drawer, "drawer"},
    {JobKind::Cut, "cut"},
}};

// Sets the status and code for JSON that is no job; parsed builds the 400 itself, for a body that
// is not JSON.
Problem unprocessable(std::string detail) {
    return {422, "pedido-invalido", std::move(detail)};
}

// The members every kind may have, and those of each kind.
const std::set<std::string>& commonMembers() {
    static const std::set<std::string> members{"kind", "copies", "expiresIn"};
    return members;
}

// These names must match what readContent reads for the same kind: a field missing here is refused
// by unknownMember even if readContent knows it, and one listed only here is accepted and has no
// effect.
std::set<std::string> membersOf(JobKind kind) {
    switch (kind) {
    case JobKind::ReceiptLine:
        return {"document"};
    case JobKind::Nfce:
    case JobKind::Sat:
        return {"xml", "summary"};
    case JobKind::Text:
        return {"text", "table", "bold", "underline", "expanded"};
    case JobKind::Image:
    case JobKind::Raw:
        return {"data"};
    case JobKind::Drawer:
        return {};
    case JobKind::Cut:
        return {"partial"};
    }
    return {};
}

// Reads the members of one JSON object by name and checks their types. Each reader returns the
// problem, or nullopt on success, and writes out only on success. Text demands the member; Flag
// and Number let it be absent and leave out as it was, so defaults belong to the caller. It keeps
// a reference, so the object must outlive it, as the local json in DecodeJobRequest does.
class Fields {
  public:
    explicit Fields(const Json& object) : object_(object) {}

    std::optional<Problem> Text(const char* name, std::string& out) const {
        const auto found = object_.find(name);
        if (found == object_.end()) {
            return unprocessable(std::string("falta o campo '") + name + "'");
        }
        if (!found->is_string()) {
            return unprocessable(std::string("o campo '") + name + "' deve ser texto");
        }
        out = found->get<std::string>();
        return std::nullopt;
    }

    std::optional<Problem> Flag(const char* name, bool& out) const {
        const auto found = object_.find(name);
        if (found == object_.end()) {
            return std::nullopt;
        }
        if (!found->is_boolean()) {
            return unprocessable(std::string("o campo '") + name + "' deve ser true ou false");
        }
        out = found->get<bool>();
        return std::nullopt;
    }

    std::optional<Problem> Number(const char* name, int64_t least, int64_t most,
                                  std::optional<int64_t>& out) const {
        const auto found = object_.find(name);
        if (found == object_.end()) {
            return std::nullopt;
        }
        // The type is tested first, since get on a string or an object would throw. 2.0 is refused
        // too, being a floating-point number to the parser. An unsigned value too big for int64_t
        // turns negative when converted and so fails the lower bound, which is 0 or 1 for the
        // callers here.
        if (!found->is_number_integer() || found->get<int64_t>() < least ||
            found->get<int64_t>() > most) {
            return unprocessable(std::string("o campo '") + name + "' deve ser um inteiro de " +
                                 std::to_string(least) + " a " + std::to_string(most));
        }
        out = found->get<int64_t>();
        return std::nullopt;
    }

  private:
    const Json& object_;
};

// Out receives the decoded bytes, not the text: "SGk=" leaves the two bytes of "Hi".
std::optional<Problem> readBytes(const Fields& fields, std::string& out) {
    std::string text;
    if (std::optional<Problem> problem = fields.Text("data", text)) {
        return problem;
    }
    std::optional<std::string> bytes = DecodeBase64(text);
    if (!bytes) {
        return unprocessable("o campo 'data' deve estar em base64");
    }
    out = std::move(*bytes);
    return std::nullopt;
}

std::optional<Problem> readText(const Fields& fields, JobContent& content) {
    std::optional<int64_t> table;
    // The list is built before the loop starts, so all five reads run, left to right, and the
    // first problem in that order is the one returned.
    for (std::optional<Problem> problem :
         {fields.Text("text", content.data), fields.Number("table", 0, 99999, table),
          fields.Flag("bold", content.format.bold),
          fields.Flag("underline", content.format.underline),
          fields.Flag("expanded", content.format.expanded)}) {
        if (problem) {
            return problem;
        }
    }
    // The range 0 to 99999 keeps this cast within int; whether the code page can be printed is
    // settled by the gateway. So 1252 passes here and is refused by checkJob.
    content.format.table = static_cast<int>(table.value_or(850));
    return std::nullopt;
}

std::optional<Problem> readContent(const Fields& fields, JobContent& content) {
    switch (content.kind) {
    case JobKind::ReceiptLine:
        return fields.Text("document", content.data);
    case JobKind::Nfce:
    case JobKind::Sat:
        if (std::optional<Problem> problem = fields.Text("xml", content.data)) {
            return problem;
        }
        return fields.Flag("summary", content.summary);
    case JobKind::Text:
        return readText(fields, content);
    case JobKind::Image:
    case JobKind::Raw:
        return readBytes(fields, content.data);
    case JobKind::Drawer:
        return std::nullopt;
    case JobKind::Cut:
        return fields.Flag("partial", content.partial);
    }
    return std::nullopt;
}

// Json keeps its members sorted by name, so of several unknown ones the first by name is reported.
// A cut with "bold" is refused, though a text job may have it.
std::optional<Problem> unknownMember(const Json& object, JobKind kind) {
    const std::set<std::string> own = membersOf(kind);
    for (const auto& [name, value] : object.items()) {
        if (!commonMembers().contains(name) && !own.contains(name)) {
            return unprocessable("campo desconhecido '" + name + "' para o tipo " +
                                 std::string(KindName(kind)));
        }
    }
    return std::nullopt;
}

Checked<Json> parsed(std::string_view body) {
    try {
        // Throwing from the callback stops the parse at once; returning false would only drop the
        // value and read on. invalid_argument is no Json::exception, which lets the two catches
        // tell too deep (422) from malformed (400).
        return Json::parse(body, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kDeepestJson) {
                throw std::invalid_argument("fundo demais");
            }
            return true;
        });
    } catch (const Json::exception& error) {
        return Problem{400, "json-invalido", "o corpo nao e JSON valido"};
    } catch (const std::invalid_argument&) {
        return unprocessable("o corpo tem objetos dentro de objetos demais");
    }
}

} // namespace

std::string_view KindName(JobKind kind) {
    return NameIn(kKinds, kind);
}

std::optional<JobKind> KindNamed(std::string_view name) {
    return ValueNamed(kKinds, name);
}

// A cut falls to Print with the rest, and so would a new kind: one that needs another scope must
// get its case here.
Scope ScopeFor(JobKind kind) {
    switch (kind) {
    case JobKind::Raw:
        return Scope::Raw;
    case JobKind::Drawer:
        return Scope::Drawer;
    default:
        return Scope::Print;
    }
}

bool PrintsAgainWhenInterrupted(JobKind kind) {
    return kind != JobKind::Drawer && kind != JobKind::Cut;
}

// Works from the outside in: JSON, object, kind, then the members, because the kind decides which
// members are allowed and read. The first problem ends it, so no half-filled request is returned.
Checked<JobRequest> DecodeJobRequest(std::string_view body) {
    Checked<Json> json = parsed(body);
    if (const Problem* problem = ProblemOf(json)) {
        return *problem;
    }
    const Json& object = std::get<Json>(json);
    if (!object.is_object()) {
        return unprocessable("o corpo deve ser um objeto JSON");
    }
    const Fields fields(object);
    std::string kindName;
    if (std::optional<Problem> problem = fields.Text("kind", kindName)) {
        return *problem;
    }
    const std::optional<JobKind> kind = KindNamed(kindName);
    if (!kind) {
        return unprocessable("tipo de trabalho desconhecido '" + kindName.substr(0, 40) +
                             "'; use receiptline, nfce, sat, text, image, raw, drawer ou cut");
    }
    JobRequest request;
    // Must be set before readContent, which picks its fields by content.kind.
    request.content.kind = *kind;
    std::optional<int64_t> copies;
    // unknownMember comes first so that a misspelt field is named: a text job with "txt" is told
    // of the unknown 'txt', not of the missing 'text'.
    for (std::optional<Problem> problem :
         {unknownMember(object, *kind), fields.Number("copies", 1, kMostCopies, copies),
          fields.Number("expiresIn", 1, kLongestExpiry, request.expiresInSeconds),
          readContent(fields, request.content)}) {
        if (problem) {
            return *problem;
        }
    }
    request.copies = static_cast<int>(copies.value_or(1));
    return request;
}

std::string OptionsJson(const JobContent& content) {
    // ordered_json writes the members in the order listed here, where plain json would sort them
    // by name.
    const nlohmann::ordered_json options = {{"summary", content.summary},
                                            {"partial", content.partial},
                                            {"table", content.format.table},
                                            {"bold", content.format.bold},
                                            {"underline", content.format.underline},
                                            {"expanded", content.format.expanded}};
    return options.dump();
}

void ReadOptionsJson(std::string_view text, JobContent& content) {
    // With exceptions turned off, text that does not parse gives a discarded value, which is no
    // object, so content stays as it was.
    const Json options = Json::parse(text, nullptr, false);
    if (!options.is_object()) {
        return;
    }
    // A missing member gets the default given here, not what content held before. The 850 is also
    // readText's default, so the two must change together.
    content.summary = options.value("summary", false);
    content.partial = options.value("partial", false);
    content.format.table = options.value("table", 850);
    content.format.bold = options.value("bold", false);
    content.format.underline = options.value("underline", false);
    content.format.expanded = options.value("expanded", false);
}

} // namespace vaskor::service
