#pragma once
// Small text helpers shared by the framework's readers.
#include <string>
#include <vector>

namespace cc {

class Tools {
public:
    // Splits at every occurrence of the separator. Empty parts are kept, including the one after a
    // trailing separator, so the result always has at least one part. An empty separator gives
    // the whole text as one part.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    static std::vector<std::string> split(const std::string& text, char separator);

    // Leading decimal integer of the text (after blanks, with an optional sign); 0 when there is
    // none. Values beyond int's range saturate.
    static int toInt(const std::string& text);
    // Leading decimal number of the text; 0 when there is none or it is not finite.
    static float toFloat(const std::string& text);

    // A number as an int: truncated toward zero, saturated to int's range; 0 when not finite.
    static int toInt(double value);
    // A number as the data files' text form: up to 15 significant digits ("%.15g").
    static std::string numberText(double value);
};

}  // namespace cc
