/*
 * Covers the variant type Value: how scalars convert into each other, what counts as equal, and
 * how containers are copied and created on access. Changing access turns a value into the
 * container asked for, while const access leaves it as it is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/ValuePrinter.h"
#include "engine/base/Value.h"

using namespace engine;

TEST(Value, ScalarConversions) {
    struct Case {
        Value v;
        bool b;
        int i;
        double d;
        const char* s;
    };
    // Numbers outside the int range are pinned to its ends, and fractions are cut towards zero, so
    // -2.75 gives -2. Strings are read as far as they form a number, after leading spaces and a
    // plus sign: " +3.5kg" gives 3.5. As a bool, "true" and "YES" hold although their number is 0.
    const Case cases[] = {
        {Value(), false, 0, 0.0, ""},
        {Value(true), true, 1, 1.0, "true"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(3), true, 3, 3.0, "3"},
        {Value(-7), true, -7, -7.0, "-7"},
        {Value(4000000000u), true, std::numeric_limits<int>::max(), 4e9, "4000000000"},
        {Value(1.5f), true, 1, 1.5, "1.5"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(1e20), true, std::numeric_limits<int>::max(), 1e20, "1e+20"},
        {Value("12"), true, 12, 12.0, "12"},
        {Value("12.7"), true, 12, 12.7, "12.7"},
        {Value(" +3.5kg"), true, 3, 3.5, " +3.5kg"},
        {Value("abc"), false, 0, 0.0, "abc"},
        {Value("true"), true, 0, 0.0, "true"},
        {Value("YES"), true, 0, 0.0, "YES"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, 0, 0.0, "false"},
        {Value(""), false, 0, 0.0, ""},
        {Value(ValueVector{Value(1)}), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asString(), c.s);
    }
    EXPECT_EQ(Value(0.1f).asFloat(), 0.1f);
    // The float is printed with the few digits that identify it as a float, not as the
    // 0.10000000149 that widening it to double would show.
    EXPECT_EQ(Value(0.1f).asString(), "0.1");
    EXPECT_EQ(Value(-5).asUnsigned(), 0u);
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value(-1e30f).asInt(), std::numeric_limits<int>::min());
}

TEST(Value, TypeQueriesAndEquality) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(1).isNumber());
    EXPECT_TRUE(Value(1.0).isNumber());
    EXPECT_FALSE(Value("1").isNumber());
    EXPECT_TRUE(Value("x").isString());
    EXPECT_EQ(Value(2).getType(), Value::Type::Int);
    EXPECT_EQ(Value(2u).getType(), Value::Type::Unsigned);
    EXPECT_EQ(Value(2.0f).getType(), Value::Type::Float);

    EXPECT_EQ(Value(1), Value(1));
    EXPECT_NE(Value(1), Value(2));
    EXPECT_NE(Value(1), Value(1.0));  // type and content
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(), Value::Null);
    ValueMap a{{"k", Value(ValueVector{Value(1), Value("x")})}};
    ValueMap b = a;
    EXPECT_EQ(Value(a), Value(b));
    // The map b is a copy, so growing its inner vector must not reach the one in a.
    b["k"].asValueVector().push_back(Value(true));
    EXPECT_NE(Value(a), Value(b));
}

TEST(Value, ContainersCopyDeeplyAndConvertOnMutableAccess) {
    Value v;
    // The value starts as null: asking for a map makes it one, the missing key "list" is added as
    // null, and that in turn becomes a vector.
    v.asValueMap()["list"].asValueVector().push_back(Value(5));
    v.asValueMap()["n"] = 2;
    Value copy = v;
    copy.asValueMap()["list"].asValueVector()[0] = Value("changed");
    EXPECT_EQ(v.asValueMap().at("list").asValueVector()[0], Value(5));

    const Value& asConst = v;
    EXPECT_TRUE(asConst.asValueVector().empty());  // a map asked as a vector: empty, unchanged
    EXPECT_TRUE(v.isMap());
    EXPECT_EQ(valueForKey(v.asValueMap(), "n"), Value(2));
    EXPECT_TRUE(valueForKey(v.asValueMap(), "missing").isNull());

    Value ints;
    ints.asIntKeyMap()[7] = "seven";
    EXPECT_EQ(ints.asIntKeyMap().at(7).asString(), "seven");

    // Assigning a value from inside its own container.
    Value nested(ValueVector{Value(ValueVector{Value(1), Value(2)})});
    // The source lives inside the vector that the assignment replaces, so it has to be copied
    // before the old content is destroyed. The move below has the same hazard.
    nested = nested.asValueVector()[0];
    ASSERT_TRUE(nested.isVector());
    EXPECT_EQ(nested.asValueVector().size(), 2u);
    Value moved(ValueVector{Value("inner")});
    moved = std::move(moved.asValueVector()[0]);
    EXPECT_EQ(moved, Value("inner"));
}
