#include "engine/base/ParseDouble.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#if !defined(__ANDROID__)
#include <locale.h>
#endif

namespace engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The word (lower case) at p, in any case.
bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p) {
        if (p == last || lower(*p) != *word) return false;
    }
    return true;
}

const char* skipDigits(const char* p, const char* last) {
    while (p < last && isDigit(*p)) ++p;
    return p;
}

// strtod of a plain decimal text ('-', digits, '.', exponent) in the "C" conventions. A JVM sets
// the process locale from the environment, where the decimal point may be a comma; Android's C
// library knows only the "C" conventions, so its strtod is already the right one.
double decimalToDouble(const std::string& text, int& error) {
    errno = 0;
#if defined(__ANDROID__)
    double d = std::strtod(text.c_str(), nullptr);
#else
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    double d = strtod_l(text.c_str(), nullptr, cLocale);
#endif
    error = errno;
    return d;
}

}  // namespace

std::from_chars_result parseDouble(const char* first, const char* last, double& value) {
    const char* p = first;
    bool negative = p < last && *p == '-';
    if (negative) ++p;

    if (startsWithWord(p, last, "inf")) {
        p += 3;
        if (startsWithWord(p, last, "inity")) p += 5;
        value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return {p, std::errc()};
    }

    const char* digits = p;
    p = skipDigits(p, last);
    size_t mantissaDigits = static_cast<size_t>(p - digits);
    if (p < last && *p == '.') {
        const char* fraction = p + 1;
        const char* end = skipDigits(fraction, last);
        mantissaDigits += static_cast<size_t>(end - fraction);
        p = end;
    }
    if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
    if (p < last && lower(*p) == 'e') {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* end = skipDigits(q, last);
        if (end > q) p = end;
    }

    int error = 0;
    double d = decimalToDouble(std::string(first, p), error);
    if (error == ERANGE && (std::isinf(d) || d == 0)) return {p, std::errc::result_out_of_range};
    value = d;
    return {p, std::errc()};
}

}  // namespace engine
