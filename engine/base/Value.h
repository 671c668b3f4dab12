#pragma once
// Value: one variant value of the engine's data files and settings: null, bool, int, unsigned,
// float, double, string, or a container of further values (vector, string-keyed map, int-keyed
// map). Property lists read into it and write from it.
//
//   Value v = 12;            v.asString() == "12"
//   Value s = "3.5";         s.asFloat() == 3.5f, s.asInt() == 3
//   ValueMap m; m["k"] = true;
//
// The asX() getters never fail: they convert leniently and give 0 / false / "" / an empty
// container where no sensible conversion exists. Equality compares type and content.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type : uint8_t { Null, Bool, Int, Unsigned, Float, Double, String, Vector, Map, IntKeyMap };

    static const Value Null;

    // Construction: from nothing (null), a scalar, text or a container.
    Value() noexcept {}
    Value(bool v) : type_(Type::Bool) { scalar_.b = v; }            // NOLINT: implicit by design
    Value(int v) : type_(Type::Int) { scalar_.i = v; }              // NOLINT
    Value(unsigned v) : type_(Type::Unsigned) { scalar_.u = v; }    // NOLINT
    Value(float v) : type_(Type::Float) { scalar_.f = v; }          // NOLINT
    Value(double v) : type_(Type::Double) { scalar_.d = v; }        // NOLINT
    Value(const char* v) : type_(Type::String), string_(v ? v : "") {}  // NOLINT
    Value(std::string v) : type_(Type::String), string_(std::move(v)) {}  // NOLINT
    Value(ValueVector v);       // NOLINT
    Value(ValueMap v);          // NOLINT
    Value(ValueMapIntKey v);    // NOLINT
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    // Type queries.
    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const;  // int, unsigned, float or double
    bool isString() const { return type_ == Type::String; }
    bool isVector() const { return type_ == Type::Vector; }
    bool isMap() const { return type_ == Type::Map; }
    bool isIntKeyMap() const { return type_ == Type::IntKeyMap; }

    // Scalar getters with lenient conversion:
    //   bool:   numbers are true when not 0; text is true for "true"/"yes" (any case) or a
    //           non-zero number; null and containers are false.
    //   number: bool gives 0/1; text is parsed from its start ("12" -> 12, "12.7" -> 12 as int,
    //           " 3.5kg" -> 3.5, "abc" -> 0; always with '.' as decimal point); a float out of an
    //           int's range clamps, NaN gives 0.
    //   string: numbers in shortest round-trip decimal ("3", "1.5"), bools "true"/"false",
    //           null and containers "".
    bool asBool() const;
    int asInt() const;
    unsigned asUnsigned() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Container getters. The const forms give an empty container when the value holds another
    // type; the mutable forms first turn such a value into an empty container of that type, so
    // `v.asValueMap()["key"] = 1` always works.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    // Back to null.
    void clear();

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    void copyFrom(const Value& o);
    void moveFrom(Value& o) noexcept;

    Type type_ = Type::Null;
    union {
        bool b;
        int i;
        unsigned u;
        float f;
        double d;
    } scalar_{};
    std::string string_;
    // Containers live behind pointers so that Value can hold maps of itself.
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueMapIntKey> intKeyMap_;
};

// The value under `key`, or Value::Null when the map has none.
const Value& valueForKey(const ValueMap& map, const std::string& key);

}  // namespace engine
