/*
 * Stateless conversions between text and numbers, plus cutting text at a separator. Bad or
 * out-of-range input yields 0 or a limit instead of an error, so callers that must tell "0" from
 * no number have to check the text themselves.
 */
#include "qelCore/base/Tools.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cc {

std::vector<std::string> Tools::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    // find would match an empty separator at start without moving on, so the loop below would
    // never end.
    if (separator.empty()) {
        parts.push_back(text);
        return parts;
    }
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::vector<std::string> Tools::split(const std::string& text, char separator) {
    return split(text, std::string(1, separator));
}

int Tools::toInt(const std::string& text) {
    char* end = nullptr;
    // strtoll saturates at its own limits, so even a 30-digit number reaches the clamps below.
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float Tools::toFloat(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return 0.0f;
    // Slightly below the largest float, so the cast stays in range.
    if (v > 3.4e38) return 3.4e38f;
    if (v < -3.4e38) return -3.4e38f;
    return static_cast<float>(v);
}

int Tools::toInt(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

std::string Tools::numberText(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

}  // namespace cc
