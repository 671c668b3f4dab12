/*
 * Holds one tagged value: type_ says whether the content is in the scalar union, in string_ or in
 * one of three owned containers. Copies are deep, moves leave the source null, and both
 * assignments go through a temporary before the old content is dropped. Text is turned into
 * numbers by one helper; asInt(), asUnsigned() and asFloat() narrow what asDouble() gives unless
 * they can return the stored scalar directly. Const container getters fall back to shared empty
 * objects, while the mutable ones replace the content.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/base/ParseDouble.h"

namespace engine {
namespace {

// The const getters return references, so their fallback needs storage that outlives the call; a
// temporary would dangle.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads a number from the start of the text (after blanks), independent of the C locale.
// Returns false when the text does not start with a number.
bool parseLeadingNumber(const std::string& text, double& out) {
    // Blanks and one plus sign are skipped before parseDouble sees the text. Where parsing stopped
    // is ignored, which is why "3.5kg" still counts as a number, while an error code makes the
    // whole read fail.
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isSpace(*p)) ++p;
    if (p < end && *p == '+') ++p;
    auto result = parseDouble(p, end, out);
    return result.ec == std::errc();
}

// Converting NaN or an out-of-range double to int is undefined in C++, so these cases are settled
// before the cast. 1e12 gives INT_MAX, and -3.9 is cut toward zero to -3.
int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

unsigned clampToUnsigned(double d) {
    if (std::isnan(d) || d <= 0) return 0;
    if (d >= static_cast<double>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned>(d);
}

// Instantiated for float and double separately, because the shortest text depends on the type:
// 0.1f prints as "0.1", but widened to double it would need "0.10000000149011612".
template <class T>
std::string shortestText(T v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

// Only `text` is folded, so `word` must be passed in lower case. The folding covers A to Z and
// ignores the locale; the length check keeps both indexes in range.
bool equalsIgnoringCase(const std::string& text, const char* word) {
    size_t n = std::strlen(word);
    if (text.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

const Value Value::Null;

// Containers are taken by value and moved in, so a caller passing a temporary or using std::move
// avoids copying the elements.
Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v)
    : type_(Type::IntKeyMap), intKeyMap_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& o) { copyFrom(o); }
// Being noexcept lets a growing std::vector of values move its elements instead of deep-copying
// each one.
Value::Value(Value&& o) noexcept { moveFrom(o); }
Value::~Value() = default;

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // Copy first: `o` may live inside one of our own containers.
        Value copy(o);
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        Value taken(std::move(o));  // `o` may live inside one of our own containers
        clear();
        moveFrom(taken);
    }
    return *this;
}

// Expects a target without containers, as in the copy constructor: a container absent in `o` is
// not reset here. Copying a container copies its values in turn, so the two trees share nothing.
void Value::copyFrom(const Value& o) {
    type_ = o.type_;
    scalar_ = o.scalar_;
    string_ = o.string_;
    if (o.vector_) vector_ = std::make_unique<ValueVector>(*o.vector_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
    if (o.intKeyMap_) intKeyMap_ = std::make_unique<ValueMapIntKey>(*o.intKeyMap_);
}

void Value::moveFrom(Value& o) noexcept {
    type_ = o.type_;
    scalar_ = o.scalar_;
    string_ = std::move(o.string_);
    vector_ = std::move(o.vector_);
    map_ = std::move(o.map_);
    intKeyMap_ = std::move(o.intKeyMap_);
    // The moved unique_ptrs are already null, but a moved-from string has unspecified content.
    // Resetting the type and the text makes the source a proper null value that can be used again.
    o.type_ = Type::Null;
    o.string_.clear();
}

void Value::clear() {
    type_ = Type::Null;
    scalar_.d = 0;
    string_.clear();
    vector_.reset();
    map_.reset();
    intKeyMap_.reset();
}

bool Value::isNumber() const {
    return type_ == Type::Int || type_ == Type::Unsigned || type_ == Type::Float || type_ == Type::Double;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool: return scalar_.b;
        case Type::Int: return scalar_.i != 0;
        case Type::Unsigned: return scalar_.u != 0;
        case Type::Float: return scalar_.f != 0;
        case Type::Double: return scalar_.d != 0;
        case Type::String: {
            // Blanks are trimmed at both ends so that " Yes " matches a whole word. Other text
            // must start with a non-zero number: "2x" is true, "0.0" and "yes please" are false.
            size_t first = 0, last = string_.size();
            while (first < last && isSpace(string_[first])) ++first;
            while (last > first && isSpace(string_[last - 1])) --last;
            std::string word = string_.substr(first, last - first);
            if (equalsIgnoringCase(word, "true") || equalsIgnoringCase(word, "yes")) return true;
            double d = 0;
            return parseLeadingNumber(word, d) && d != 0;
        }
        default: return false;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool: return scalar_.b ? 1.0 : 0.0;
        case Type::Int: return scalar_.i;
        case Type::Unsigned: return scalar_.u;
        case Type::Float: return scalar_.f;
        case Type::Double: return scalar_.d;
        case Type::String: {
            double d = 0;
            return parseLeadingNumber(string_, d) ? d : 0.0;
        }
        default: return 0.0;
    }
}

float Value::asFloat() const {
    if (type_ == Type::Float) return scalar_.f;
    return static_cast<float>(asDouble());
}

// Int and Unsigned are handled without a detour; the other types pass through double, which
// represents every 32-bit integer exactly, so the text "2147483647" arrives unrounded.
int Value::asInt() const {
    switch (type_) {
        case Type::Int: return scalar_.i;
        case Type::Unsigned: return scalar_.u > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(scalar_.u);
        default: return clampToInt(asDouble());
    }
}

// Negative input becomes 0 instead of wrapping around: both the int -5 and the text "-5" give 0.
unsigned Value::asUnsigned() const {
    switch (type_) {
        case Type::Unsigned: return scalar_.u;
        case Type::Int: return scalar_.i < 0 ? 0u : static_cast<unsigned>(scalar_.i);
        default: return clampToUnsigned(asDouble());
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool: return scalar_.b ? "true" : "false";
        case Type::Int: return std::to_string(scalar_.i);
        case Type::Unsigned: return std::to_string(scalar_.u);
        case Type::Float: return shortestText(scalar_.f);
        case Type::Double: return shortestText(scalar_.d);
        case Type::String: return string_;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }
const ValueMapIntKey& Value::asIntKeyMap() const { return intKeyMap_ ? *intKeyMap_ : kEmptyIntKeyMap; }

// The type and its pointer change together, so a matching type guarantees a non-null container. On
// a mismatch the old content is destroyed: calling this on the int 5 leaves an empty vector, and
// the 5 is gone.
ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector) *this = Value(ValueVector());
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) *this = Value(ValueMap());
    return *map_;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (type_ != Type::IntKeyMap) *this = Value(ValueMapIntKey());
    return *intKeyMap_;
}

// Types are compared before content, so the int 1 differs from the double 1.0. Containers compare
// element by element through this operator, maps without regard to order, and a NaN makes its
// value unequal even to itself.
bool Value::operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return scalar_.b == o.scalar_.b;
        case Type::Int: return scalar_.i == o.scalar_.i;
        case Type::Unsigned: return scalar_.u == o.scalar_.u;
        case Type::Float: return scalar_.f == o.scalar_.f;
        case Type::Double: return scalar_.d == o.scalar_.d;
        case Type::String: return string_ == o.string_;
        case Type::Vector: return *vector_ == *o.vector_;
        case Type::Map: return *map_ == *o.map_;
        case Type::IntKeyMap: return *intKeyMap_ == *o.intKeyMap_;
    }
    return false;
}

// Looks up without inserting, unlike operator[]. A null result can mean a missing key or a stored
// null, and a reference to a found entry lasts only as long as that entry.
const Value& valueForKey(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

}  // namespace engine
