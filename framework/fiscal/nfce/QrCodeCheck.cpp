// SPDX-License-Identifier: MIT
#include "framework/fiscal/nfce/QrCodeCheck.h"

#include "framework/fiscal/xml/StateCodes.h"

#include <algorithm>
#include <cctype>

namespace vaskor::nfce {

namespace {

// Checks a QR Code's address in two steps: readAddress splits the URL into a lowercased host and a
// raw query, then QrCodeMismatch tests the host against the state's domain and the key in the
// query against the document's. The first problem found is returned as text, and nullopt means
// that both tests passed. The query is a view into the caller's URL, so that text must outlive it.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct Address {
    std::string host; // in small letters, without the port
    std::string_view query;
};

// "scheme://authority/path?query#fragment", read as far as the check needs; nothing for a
// scheme other than http or https, or an authority that names a user.
std::optional<Address> readAddress(std::string_view url) {
    const std::string scheme = lowered(url.substr(0, url.find("://")));
    // Without "://" the whole URL becomes the scheme; the size test refuses a bare "http", which
    // would make the substr below run past the end.
    if ((scheme != "http" && scheme != "https") || url.size() == scheme.size()) {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(scheme.size() + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    // A missing '?' or '#' is clamped to the URL's end, which leaves the query empty.
    const std::size_t queryStart = std::min(url.find('?'), url.size());
    const std::size_t fragment = std::min(url.find('#', queryStart), url.size());
    const std::string_view query = url.substr(queryStart, fragment - queryStart);
    // The '?' is dropped only from a query that has one, since substr(1) on empty text would
    // throw.
    return Address{lowered(authority.substr(0, authority.find(':'))),
                   query.empty() ? query : query.substr(1)};
}

bool withinDomain(std::string_view host, std::string_view domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

// The value of the query's parameter name; nothing when there is none.
std::optional<std::string_view> parameter(std::string_view query, std::string_view name) {
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        if (pair.starts_with(name) && pair.substr(name.size()).starts_with('=')) {
            return pair.substr(name.size() + 1);
        }
        // The last pair has no '&' after it, so the step is capped at what remains.
        query.remove_prefix(std::min(pair.size() + 1, query.size()));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> QrCodeMismatch(std::string_view qrCode, std::string_view key) {
    const std::string state(xml::StateOfCode(key.substr(0, 2)));
    const std::string domain = lowered(state) + ".gov.br";
    const std::optional<Address> address = readAddress(qrCode);
    if (!address || !withinDomain(address->host, domain)) {
        return "o endereco nao e da SEFAZ de " + state + " (" + domain + ")";
    }
    // When p= is present it alone decides, and chNFe= is not looked at.
    if (const auto p = parameter(address->query, "p")) {
        return p->substr(0, p->find('|')) == key
                   ? std::nullopt
                   : std::optional<std::string>("a chave de acesso de p= nao e a desta NFC-e");
    }
    if (const auto chNFe = parameter(address->query, "chNFe")) {
        return *chNFe == key
                   ? std::nullopt
                   : std::optional<std::string>("a chave de acesso de chNFe= nao e a desta NFC-e");
    }
    return "sem a chave de acesso (p=)";
}

} // namespace vaskor::nfce
