#pragma once
// Reads a decimal floating-point number from text, whatever the C locale says a decimal point is.
//
//     double d = 0;
//     auto [end, ec] = engine::parseDouble(text.data(), text.data() + text.size(), d);
//     if (ec == std::errc()) ... d holds the number, end points past it
//
// Rules: the same as std::from_chars for double in its general format, which the phone's C++
// library (libc++) does not have: an optional '-' (no '+', no blanks), digits with an optional
// point and exponent, or "inf", "infinity", "nan" and "nan(...)" in any case. The longest such
// start is read. Nothing readable: invalid_argument, end == first and the value untouched. A
// number too large for a double, or so small that it reads as zero: result_out_of_range, end past
// it and the value untouched.
#include <charconv>

namespace engine {

std::from_chars_result parseDouble(const char* first, const char* last, double& value);

}  // namespace engine
