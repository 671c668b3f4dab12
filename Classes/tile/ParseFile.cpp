#include "tile/ParseFile.h"

#include <cstdlib>

#include "engine/storage/FileUtils.h"

namespace Tools {

ParseFile* ParseFile::m_instance = nullptr;
Tool* Tool::m_instance = nullptr;

ParseFile* ParseFile::getInstance() {
    if (!m_instance) m_instance = new ParseFile();
    return m_instance;
}

Tool* Tool::getInstance() {
    if (!m_instance) m_instance = new Tool();
    return m_instance;
}

void Tool::get_RGBA(unsigned int colour, int& r, int& g, int& b, int& a) const {
    r = static_cast<int>((colour >> 24) & 0xFF);
    g = static_cast<int>((colour >> 16) & 0xFF);
    b = static_cast<int>((colour >> 8) & 0xFF);
    a = static_cast<int>(colour & 0xFF);
}

std::vector<std::string> ParseFile::split(const std::string& text, const std::string& delimiter) const {
    std::vector<std::string> pieces;
    if (delimiter.empty()) return pieces;
    size_t start = 0;
    size_t found = text.find(delimiter, start);
    while (found != std::string::npos) {
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
        if (start > text.size()) break;
        found = text.find(delimiter, start);
    }
    return pieces;
}

namespace {

bool isMarkerLine(const std::string& line) { return line.size() >= 4 && line.find("line") != std::string::npos; }

// An empty line, or one holding only the carriage return of a CRLF file.
bool isBlankLine(const std::string& line) { return line.empty() || line == "\r"; }

// The number after the first blank, read like atoi; false when the line has no blank.
bool numberAfterFirstBlank(const std::string& line, long& value) {
    size_t blank = line.find(' ');
    if (blank == std::string::npos) return false;
    value = std::strtol(line.c_str() + blank, nullptr, 10);
    return true;
}

}  // namespace

ParseFile::FileData ParseFile::parseText(const std::string& text) const {
    FileData result;
    const FileData malformed;
    if (text.empty()) return result;

    int markers = 0;
    long paletteSize = 0;
    bool entryZeroFilled = false;
    size_t rowWidth = 0;

    // Lines: every piece followed by a line feed, and a last line without one (a file that lost
    // its final line feed keeps its last colour). Blank lines at the very end carry nothing (an
    // extra line feed does not make a valid file malformed).
    std::vector<std::string> lines = split(text, "\n");
    const size_t lastBreak = text.rfind('\n');
    const size_t tail = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    if (tail < text.size()) lines.push_back(text.substr(tail));
    while (!lines.empty() && isBlankLine(lines.back())) lines.pop_back();

    for (const std::string& line : lines) {
        if (isMarkerLine(line)) {
            if (markers > 0) {
                if (!numberAfterFirstBlank(line, paletteSize)) return malformed;
                if (paletteSize < 1 || paletteSize > kMaxPaletteSize) return malformed;
            }
            ++markers;
            continue;
        }
        if (markers >= 2) {
            result.colours.resize(static_cast<size_t>(paletteSize) + (entryZeroFilled ? 1 : 0));
        }
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            if (markers < 2 || hash >= 9) return malformed;
            long k = 0;
            if (!numberAfterFirstBlank(line, k)) return malformed;
            if (k < 0 || k > paletteSize) return malformed;
            std::string colour = line.substr(0, 9);
            colour.replace(colour.find('#'), 1, "0x");
            if (result.colours.size() == static_cast<size_t>(k)) {
                result.colours.resize(static_cast<size_t>(paletteSize) + 1);
                result.colours[0] = "0xFFFFFFFF";
                entryZeroFilled = true;
            }
            result.colours[static_cast<size_t>(k)] = colour;
            continue;
        }
        std::vector<std::string> cells = split(line, " ");
        if (result.rows.empty()) {
            rowWidth = cells.size();
            if (rowWidth > kMaxCells) return malformed;
        } else if (cells.size() != rowWidth) {
            return malformed;
        }
        if (result.rows.size() >= kMaxCells) return malformed;
        result.rows.push_back(std::move(cells));
    }
    if (result.rows.empty()) return malformed;
    return result;
}

ParseFile::FileData ParseFile::readFile(std::string path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) return FileData();
    return parseText(files->getStringFromFile(fullPath));
}

}  // namespace Tools
