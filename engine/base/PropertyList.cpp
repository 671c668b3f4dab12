/*
 * Converts between plist XML and Value trees. Reading parses the text into a tinyxml2 document,
 * finds the root container and descends through readValue, which calls the dictionary and array
 * readers again for nested containers. Writing mirrors this: formatPlist puts a header and footer
 * around a descent through writeValue, where each function appends to the same string and takes
 * its nesting depth as a parameter. Nothing is kept between calls, and the returned containers own
 * their contents.
 */
#include "engine/base/PropertyList.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "engine/base/Base64.h"
#include "engine/base/ParseDouble.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// ---- reading ----

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Narrows the view without copying, so the result is valid only as long as the caller's text.
// Blank text ends up empty.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// All text directly inside the element (comments and child elements split it; the pieces join).
std::string textOf(const XMLElement* e) {
    std::string out;
    for (const XMLNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        // ToText gives null for comments and elements, so "ab<!-- x -->cd" yields "abcd".
        if (const auto* t = n->ToText()) {
            if (const char* v = t->Value()) out += v;
        }
    }
    return out;
}

// The type follows the size of the number: 7 becomes an int, 3000000000 an unsigned, 5000000000
// and -3000000000 doubles. Reading stops at the first character that is not a digit, so "12px"
// gives 12, and text with no leading number gives 0.
Value integerValue(std::string_view text) {
    text = trimmed(text);
    // from_chars and parseDouble both reject a leading '+'.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec == std::errc()) {
        if (n >= INT_MIN && n <= INT_MAX) return Value(static_cast<int>(n));
        // Without n > 0, a number below INT_MIN would pass the upper bound and wrap in the cast.
        if (n > 0 && n <= static_cast<long long>(UINT_MAX)) return Value(static_cast<unsigned>(n));
        return Value(static_cast<double>(n));
    }
    double d = 0;
    // Reached with digits too many even for long long: 100000000000000000000 becomes the double
    // 1e20.
    if (r.ec == std::errc::result_out_of_range &&
        parseDouble(text.data(), text.data() + text.size(), d).ec == std::errc()) {
        return Value(d);
    }
    return Value(0);
}

// Unreadable text and numbers outside the range of double, such as "1e999", both give 0.
Value realValue(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double d = 0;
    if (parseDouble(text.data(), text.data() + text.size(), d).ec != std::errc()) d = 0;
    return Value(d);
}

// Declared early because containers and values read each other recursively.
bool readValue(const XMLElement* e, Value& out);

// Walks the children as key and value pairs and gets back in step after a missing half: key a, key
// b, integer 1 yields only b = 1. When a key repeats, the last readable value wins.
ValueMap readDictionary(const XMLElement* dict) {
    ValueMap map;
    const XMLElement* e = dict->FirstChildElement();
    while (e) {
        if (std::strcmp(e->Name(), "key") != 0) {  // a value without its key
            e = e->NextSiblingElement();
            continue;
        }
        std::string key = textOf(e);
        const XMLElement* valueElement = e->NextSiblingElement();
        if (!valueElement) break;
        if (std::strcmp(valueElement->Name(), "key") == 0) {  // a key without its value
            // The second key becomes the current one, so it can still pair with the element after
            // it.
            e = valueElement;
            continue;
        }
        Value v;
        // A value of unknown kind loses its key too, since the step below moves past both.
        if (readValue(valueElement, v)) map[key] = std::move(v);
        e = valueElement->NextSiblingElement();
    }
    return map;
}

// Skipped elements leave no gap, so the items after them move to lower indexes.
ValueVector readArray(const XMLElement* array) {
    ValueVector items;
    for (const XMLElement* e = array->FirstChildElement(); e; e = e->NextSiblingElement()) {
        Value v;
        if (readValue(e, v)) items.push_back(std::move(v));
    }
    return items;
}

// Sets `out` only for a known element name; on false the caller must not store it.
bool readValue(const XMLElement* e, Value& out) {
    const char* name = e->Name();
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
        out = Value(textOf(e));
    } else if (std::strcmp(name, "integer") == 0) {
        out = integerValue(textOf(e));
    } else if (std::strcmp(name, "real") == 0) {
        out = realValue(textOf(e));
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else if (std::strcmp(name, "dict") == 0) {
        out = Value(readDictionary(e));
    } else if (std::strcmp(name, "array") == 0) {
        out = Value(readArray(e));
    } else if (std::strcmp(name, "data") == 0) {
        std::string bytes;
        base64Decode(textOf(e), bytes);  // invalid data gives an empty string
        out = Value(std::move(bytes));
    } else {
        return false;
    }
    return true;
}

// The root container element: the one child of <plist>, or a bare <dict>/<array> root.
const XMLElement* rootContainer(const tinyxml2::XMLDocument& doc, const char* kind) {
    const XMLElement* root = doc.RootElement();
    if (!root) return nullptr;
    // An empty <plist> gives null here, which the next check catches. The element returned belongs
    // to `doc`, which has to outlive its use.
    if (std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (!root || std::strcmp(root->Name(), kind) != 0) return nullptr;
    return root;
}

// The length is passed along, so the view needs no terminating zero.
bool parseDocument(std::string_view xml, tinyxml2::XMLDocument& doc) {
    if (xml.empty()) return false;
    return doc.Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS;
}

// ---- writing ----

const char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
const char kFooter[] = "</plist>\n";

void appendEscaped(std::string& out, const std::string& text) {
    // XML readers drop text that is only whitespace; such text goes out as character references.
    if (!text.empty() && std::all_of(text.begin(), text.end(), isSpace)) {
        // A single space becomes "&#32;". Text with any other character, such as " a", takes the
        // loop below and keeps its blanks as they are.
        for (char ch : text) out += "&#" + std::to_string(static_cast<unsigned char>(ch)) + ";";
        return;
    }
    for (char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and be dropped by the
        // control character test.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;  // a raw CR would read back as a newline
            default:
                if (c < 0x20 && c != '\t' && c != '\n') break;  // not allowed in XML 1.0
                out.push_back(ch);
        }
    }
}

void appendIndent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

void writeValue(std::string& out, const Value& v, int depth);

// The caller must have left out null values: writeValue prints nothing for them, which would leave
// a key alone.
void writeKeyed(std::string& out, const std::string& key, const Value& v, int depth) {
    appendIndent(out, depth);
    out += "<key>";
    appendEscaped(out, key);
    out += "</key>\n";
    writeValue(out, v, depth);
}

// These overloads let one writeDictionary serve both key types.
const std::string& keyText(const std::string& key) { return key; }
std::string keyText(int key) { return std::to_string(key); }

// A dictionary of string or int keys; its entries in the order of their keys (int keys by
// number), null values left out.
template <class Map>
void writeDictionary(std::string& out, const Map& map, int depth) {
    // Pointers to the entries are sorted, so no Value is copied.
    std::vector<const typename Map::value_type*> entries;
    for (const auto& entry : map) {
        // Filtering comes before the empty test, so a dictionary holding only nulls is written as
        // <dict/>.
        if (!entry.second.isNull()) entries.push_back(&entry);
    }
    appendIndent(out, depth);
    if (entries.empty()) {
        out += "<dict/>\n";
        return;
    }
    // Makes the output independent of the map's iteration order. Int keys 2 and 10 stay in that
    // order, while the strings "10" and "2" put "10" first.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    out += "<dict>\n";
    for (const auto* entry : entries) writeKeyed(out, keyText(entry->first), entry->second, depth + 1);
    appendIndent(out, depth);
    out += "</dict>\n";
}

// Positions are not kept across nulls: 1, null, 2 reads back as 1, 2.
void writeArray(std::string& out, const ValueVector& items, int depth) {
    bool any = std::any_of(items.begin(), items.end(), [](const Value& v) { return !v.isNull(); });
    appendIndent(out, depth);
    if (!any) {
        out += "<array/>\n";
        return;
    }
    out += "<array>\n";
    for (const Value& v : items) writeValue(out, v, depth + 1);
    appendIndent(out, depth);
    out += "</array>\n";
}

// The text sits tight between its tags, because any added blank or newline would become part of a
// string when read back.
void writeSimple(std::string& out, const char* tag, const std::string& text, int depth) {
    appendIndent(out, depth);
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += tag;
    out += ">\n";
}

// Some types change on a round trip: an unsigned 5 returns as an int, a float as a double, and an
// int-keyed map as a ValueMap with keys like "7". Strings decoded from <data> go out as <string>.
void writeValue(std::string& out, const Value& v, int depth) {
    switch (v.getType()) {
        // Returns before indenting, so a null leaves no stray line.
        case Value::Type::Null: return;
        case Value::Type::Bool:
            appendIndent(out, depth);
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            return;
        case Value::Type::Int:
        case Value::Type::Unsigned: writeSimple(out, "integer", v.asString(), depth); return;
        case Value::Type::Float:
        case Value::Type::Double: writeSimple(out, "real", v.asString(), depth); return;
        case Value::Type::String: writeSimple(out, "string", v.asString(), depth); return;
        case Value::Type::Vector: writeArray(out, v.asValueVector(), depth); return;
        case Value::Type::Map: writeDictionary(out, v.asValueMap(), depth); return;
        case Value::Type::IntKeyMap: writeDictionary(out, v.asIntKeyMap(), depth); return;
    }
}

}  // namespace

ValueMap parsePlistDictionary(std::string_view xml) {
    // The first argument turns entities back into characters, undoing appendEscaped. Preserving
    // whitespace keeps blanks within strings, which is why the number readers trim.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!parseDocument(xml, doc)) return {};
    const XMLElement* root = rootContainer(doc, "dict");
    return root ? readDictionary(root) : ValueMap();
}

ValueVector parsePlistArray(std::string_view xml) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!parseDocument(xml, doc)) return {};
    const XMLElement* root = rootContainer(doc, "array");
    return root ? readArray(root) : ValueVector();
}

// The root starts at depth 0, level with <plist>, and its entries get one tab. An empty dictionary
// still gives a complete document.
std::string formatPlist(const ValueMap& dictionary) {
    std::string out = kHeader;
    writeDictionary(out, dictionary, 0);
    out += kFooter;
    return out;
}

std::string formatPlist(const ValueVector& array) {
    std::string out = kHeader;
    writeArray(out, array, 0);
    out += kFooter;
    return out;
}

}  // namespace engine
