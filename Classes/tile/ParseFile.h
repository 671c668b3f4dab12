#pragma once
// Reader of the tile picture file: a text of marker lines, grid rows of colour numbers and colour
// lines (see readFile). It only splits the text; what the numbers mean is the scene's business.
//
// Lines end at line feeds; a last line without one is read as well, and blank lines (empty, or a
// lone carriage return) at the very end of the file are ignored. Within a line only what a
// delimiter follows counts: a row's last cell needs its blank.
#include <string>
#include <vector>

namespace Tools {

class ParseFile {
public:
    struct FileData {
        // Grid rows in file order (the first row line is the top of the picture), cell texts left
        // to right.
        std::vector<std::vector<std::string>> rows;
        // Palette texts indexed by colour number; entry 0 is "0xFFFFFFFF" once the reader filled it.
        std::vector<std::string> colours;
    };

    // Pictures larger than this on either side are refused as malformed: with its margin of 5 a
    // grid of 1501 places a side is the widest a bomb sweep (3000 rings) covers whole.
    static constexpr size_t kMaxCells = 1491;
    // Colour numbers are stored in a signed byte: a larger palette is malformed.
    static constexpr int kMaxPaletteSize = 127;

    static ParseFile* getInstance();

    // Reads the file through the engine's file utilities; a missing, empty or malformed file gives
    // the empty result (no rows, no colours).
    FileData readFile(std::string path);
    // The same on text already in memory.
    FileData parseText(const std::string& text) const;

    // Every piece of text that is followed by the delimiter, in order: consecutive delimiters give
    // empty pieces and the text behind the last delimiter is dropped.
    std::vector<std::string> split(const std::string& text, const std::string& delimiter) const;

private:
    static ParseFile* m_instance;
};

class Tool {
public:
    static Tool* getInstance();
    // r = bits 31..24, g = 23..16, b = 15..8, a = 7..0.
    void get_RGBA(unsigned int colour, int& r, int& g, int& b, int& a) const;

private:
    static Tool* m_instance;
};

}  // namespace Tools
