#include "tile/GuideSteps.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "qelCore/base/AssetReader.h"

namespace qel {
namespace {

// A line's leading decimal as a float (blanks first, text after it ignored); nothing when the
// line does not start with a finite number.
std::optional<float> floatValue(const std::string& line) {
    const char* begin = line.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A line's leading decimal integer, clamped to the int range; 0 without digits.
int intValue(const std::string& line) {
    errno = 0;
    const long value = std::strtol(line.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// A reference size: the value truncated to an integer, when that is at least 1 and fits an int.
std::optional<int> referenceSize(const std::string* line) {
    if (!line) return std::nullopt;
    const std::optional<float> value = floatValue(*line);
    if (!value || !(*value >= 1.0f) || !(*value < 2147483648.0f)) return std::nullopt;
    return static_cast<int>(*value);
}

}  // namespace

GuideSteps GuideSteps::parse(const std::string& source) {
    // The values of groups 0, 1 and 2, in file order.
    std::vector<std::string> groups[3];
    int group = -1;
    size_t start = 0;
    while (start <= source.size()) {
        size_t end = source.find_first_of("\r\n", start);
        if (end == std::string::npos) end = source.size();
        const std::string line = source.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (line[0] == '#') {
            ++group;
            continue;
        }
        if (group >= 0 && group < 3) groups[group].push_back(line);
    }

    auto value = [&](int g, size_t i) -> const std::string* { return i < groups[g].size() ? &groups[g][i] : nullptr; };
    GuideSteps steps;
    if (const std::string* line = value(1, 2)) steps.colour1 = intValue(*line);
    if (const std::string* line = value(2, 2)) steps.colour2 = intValue(*line);

    const std::optional<int> width = referenceSize(value(0, 0));
    const std::optional<int> height = referenceSize(value(0, 1));
    if (!width || !height) return steps;
    const float w = static_cast<float>(*width), h = static_cast<float>(*height);
    auto fraction = [&](int g, size_t i, float reference, float& out) {
        const std::string* line = value(g, i);
        if (!line) return;
        if (const std::optional<float> v = floatValue(*line)) {
            const float f = *v / reference;
            if (std::isfinite(f)) out = f;
        }
    };
    fraction(1, 0, w, steps.x1);
    fraction(1, 1, h, steps.y1);
    fraction(2, 0, w, steps.x2);
    fraction(2, 1, h, steps.y2);
    return steps;
}

GuideSteps GuideSteps::readFile(const std::string& name) {
    const std::optional<std::string> text = cc::readAssetFile(name);
    if (!text) return GuideSteps();
    return parse(*text);
}

}  // namespace qel
