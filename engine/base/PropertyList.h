#pragma once
// Property lists: the standard XML format with the Apple DOCTYPE, read into and written from
// Values.
//
//   ValueMap texts = parsePlistDictionary(xml);     // <dict> root
//   ValueVector rows = parsePlistArray(xml);        // <array> root
//   std::string xml = formatPlist(rows);            // the whole document, header included
//
// Reading maps   dict -> ValueMap     array -> ValueVector   string, date -> string
//                integer -> int (unsigned or double when it does not fit)   real -> double
//                true / false -> bool  data -> string of the Base64-decoded bytes
// Malformed text, a root of the other kind or an empty text gives an empty container; elements
// of unknown kind and keys without a value are passed over.
//
// Writing is byte-for-byte stable (saved games depend on it): the XML header and DOCTYPE lines,
// <plist version="1.0">, one element per line indented by tabs, dictionary keys in byte order,
// empty containers as <dict/> and <array/>, ints as <integer>, floats and doubles as <real> in
// shortest round-trip form, text with & < > escaped (and text made only of whitespace written
// as character references, which readers would otherwise drop). Null values are left out; characters that
// XML cannot carry (control characters other than tab, newline and carriage return) are dropped.
//
// Files: FileUtils::getValueMapFromFile / getValueVectorFromFile / writeValueMapToFile /
// writeValueVectorToFile (engine/storage/FileUtils.h) read and write these through the asset
// search paths and the atomic file writer.
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

ValueMap parsePlistDictionary(std::string_view xml);
ValueVector parsePlistArray(std::string_view xml);

std::string formatPlist(const ValueMap& dictionary);
std::string formatPlist(const ValueVector& array);

}  // namespace engine
