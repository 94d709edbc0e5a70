// SPDX-License-Identifier: MIT
#pragma once
// The HTTP messages the service reads and answers, as Boost.Beast holds them.

#include <boost/beast/http.hpp>

namespace vaskor::service {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// Bodies larger than this are refused (413): a PDF receipt in base64 fits many times over.
inline constexpr std::size_t kMostBodyBytes = 16 << 20;
inline constexpr std::size_t kMostHeaderBytes = 16 << 10;

using RequestParser = http::request_parser<http::string_body>;

// A parser for one request, within the service's caps.
inline void LimitParser(RequestParser& parser) {
    parser.header_limit(kMostHeaderBytes);
    parser.body_limit(kMostBodyBytes);
}

} // namespace vaskor::service
