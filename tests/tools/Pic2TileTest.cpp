#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTool.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"
#include "tile/ParseFile.h"

using engine::Color4B;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::TempDir;
using tools_test::run;
using tools_test::toolPath;

namespace {

const Color4B R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, T{0, 0, 0, 0};

// Writes the pixels (rows top to bottom) as an RGBA PNG.
std::string writePng(const TempDir& dir, const std::string& name, int width, const std::vector<Color4B>& pixels) {
    std::vector<uint8_t> bytes;
    for (Color4B p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    engine::Image image;
    EXPECT_TRUE(image.initWithRawData(bytes.data(), bytes.size(), width, int(pixels.size()) / width,
                                      engine::Image::Format::RGBA8));
    std::string path = dir.file(name);
    EXPECT_TRUE(image.saveToFile(path, true));
    return path;
}

// Runs pic2tile with the options on the input and returns the text it wrote ("" on failure).
std::string convert(const TempDir& dir, const std::string& input, std::vector<std::string> options) {
    std::string output = dir.file("out.txt");
    options.push_back(input);
    options.push_back(output);
    EXPECT_EQ(run(toolPath("pic2tile"), options), 0);
    return readFile(output);
}

}  // namespace

TEST(Pic2Tile, WritesCellsAndPaletteNumberedByUse) {
    TempDir dir;
    // A half-transparent pixel (alpha 100) has no tile; one at alpha 200 keeps its colour.
    std::string input = writePng(dir, "in.png", 4,
                                 {T, R, R, T,  //
                                  G, R, G, Color4B(0, 255, 0, 100),
                                  B, B, Color4B(0, 255, 0, 200), T});
    std::string text = convert(dir, input, {});
    // Red and green have three cells each: the lower colour value comes first.
    EXPECT_EQ(text,
              "line 4 3\n"
              "0 2 2 0 \n"
              "1 2 1 0 \n"
              "3 3 1 0 \n"
              "line 3\n"
              "#00FF00FF 1\n"
              "#FF0000FF 2\n"
              "#0000FFFF 3\n");

    // The game's reader takes it as written.
    Tools::ParseFile::FileData data = Tools::ParseFile::getInstance()->parseText(text);
    EXPECT_EQ(data.rows, (std::vector<std::vector<std::string>>{
                             {"0", "2", "2", "0"}, {"1", "2", "1", "0"}, {"3", "3", "1", "0"}}));
    EXPECT_EQ(data.colours, (std::vector<std::string>{"0xFFFFFFFF", "0x00FF00FF", "0xFF0000FF", "0x0000FFFF"}));
}

TEST(Pic2Tile, ReducesColoursToTheAskedCount) {
    TempDir dir;
    auto grey = [](uint8_t v) { return Color4B(v, v, v, 255); };
    std::string input = writePng(dir, "in.png", 5, {grey(10), grey(20), grey(240), grey(250), grey(250)});
    EXPECT_EQ(convert(dir, input, {"--colours", "2"}),
              "line 5 1\n"
              "2 2 1 1 1 \n"
              "line 2\n"
              "#F7F7F7FF 1\n"
              "#0F0F0FFF 2\n");
    // Enough room: the colours stay exact.
    EXPECT_EQ(convert(dir, input, {"--colours", "4"}),
              "line 5 1\n"
              "2 3 4 1 1 \n"
              "line 4\n"
              "#FAFAFAFF 1\n"
              "#0A0A0AFF 2\n"
              "#141414FF 3\n"
              "#F0F0F0FF 4\n");
}

TEST(Pic2Tile, DownscalesByMeanOrMajorityWithTheAlphaThreshold) {
    TempDir dir;
    // Two 2 x 2 blocks: three red and a blue pixel; one green and three transparent pixels.
    std::string input = writePng(dir, "in.png", 4, {R, R, G, T,  //
                                                    R, B, T, T});
    struct Case {
        std::vector<std::string> options;
        const char* expected;
    };
    const Case cases[] = {
        {{"--width", "2"}, "line 2 1\n1 0 \nline 1\n#BF0040FF 1\n"},
        {{"--width", "2", "--majority"}, "line 2 1\n1 0 \nline 1\n#FF0000FF 1\n"},
        // A quarter covered is alpha 64: a tile once the threshold is below that.
        {{"--width", "2", "--majority", "--alpha", "60"}, "line 2 1\n2 1 \nline 2\n#00FF00FF 1\n#FF0000FF 2\n"},
        // The height follows the proportions: 4 x 2 pixels to 1 cell across is half a cell, so 1.
        {{"--width", "1", "--majority"}, "line 1 1\n1 \nline 1\n#FF0000FF 1\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& o : c.options) shown += o + " ";
        EXPECT_EQ(convert(dir, input, c.options), c.expected) << shown;
    }
}

TEST(Pic2Tile, RefusesBadInputWithoutWritingAFile) {
    TempDir dir;
    std::string good = writePng(dir, "good.png", 2, {R, G});
    std::string clear = writePng(dir, "clear.png", 2, {T, T});
    std::string wide = writePng(dir, "wide.png", 1492, std::vector<Color4B>(1492, R));
    testing_support::writeFile(dir.file("text.png"), "not an image\n");
    std::string png = readFile(good);
    testing_support::writeFile(dir.file("cut.png"), png.substr(0, png.size() / 2));
    const std::string out = dir.file("out.txt");

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{}, 2},
        {{good}, 2},
        {{"--bogus", good, out}, 2},
        {{"--colours", "many", good, out}, 2},
        {{"--colours", "0", good, out}, 1},
        {{"--colours", "65", good, out}, 1},
        {{"--width", "-3", good, out}, 1},
        {{"--width", "1492", good, out}, 1},
        {{"--alpha", "0", good, out}, 1},
        {{"--alpha", "256", good, out}, 1},
        {{dir.file("missing.png"), out}, 1},
        {{dir.file("text.png"), out}, 1},
        {{dir.file("cut.png"), out}, 1},
        {{clear, out}, 1},
        {{wide, out}, 1},
        {{good, dir.file("no/such/folder/out.txt")}, 1},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(run(toolPath("pic2tile"), c.args), c.status) << shown;
        EXPECT_FALSE(fileExists(out)) << shown;
    }
    // The wide one fits once it is scaled down.
    EXPECT_EQ(run(toolPath("pic2tile"), {"--width", "1491", wide, out}), 0);
    EXPECT_TRUE(fileExists(out));
}
