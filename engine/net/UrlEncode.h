#pragma once
// Percent-encoding of a value placed in a URL query or a form body (RFC 3986).
//
//     std::string url = base + "/commit?uid=" + engine::urlEncode(uid);   // "a b+c" -> "a%20b%2Bc"
//
// Every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) becomes "%" and two upper-case hex
// digits, so a value can never add a parameter ('&', '='), end the query ('#') or be misread by a
// form decoder ('+' read as a space, as in Base64 text).
#include <string>
#include <string_view>

namespace engine {

std::string urlEncode(std::string_view value);

}  // namespace engine
