// pic2tile: turns a PNG into a tile picture file (see README.md).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TilePicture.h"
#include "engine/storage/FileUtils.h"

namespace {

// Returns 2, the exit code for a bad command line, so that main can return the call directly;
// failures in the work itself end with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: pic2tile [--colours N] [--width W] [--alpha T] [--majority] <input.png> <output.txt>\n"
                 "  --colours N  at most N colours, 1 to %d (default 24)\n"
                 "  --width W    W cells across, the height keeps the image's proportions (default: one cell per pixel)\n"
                 "  --alpha T    cells less opaque than T (1 to 255, default 128) have no tile\n"
                 "  --majority   a cell takes the colour covering most of it instead of the mean colour\n",
                 pic2tile::kMaxColours);
    return 2;
}

// A whole decimal number, nothing before or after it.
bool parseNumber(const char* text, int* value) {
    // Needed because strtol stops at once on an empty text, with end on the closing zero, and ""
    // would pass as 0.
    if (!text || !*text) return false;
    // strtol sets errno on overflow but does not clear it, so an older error would look like a bad
    // number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // "12x" fails because end stops at the x. The limits keep the value well inside an int; the
    // meaningful range of each option is checked by makePicture.
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
    *value = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    pic2tile::Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Options that take a number only choose where it goes, so one parsing step below serves
        // them all.
        int* target = nullptr;
        if (arg == "--colours" || arg == "--colors") target = &options.maxColours;
        else if (arg == "--width") target = &options.width;
        else if (arg == "--alpha") target = &options.alphaThreshold;
        if (target) {
            // The next argument is taken as the value even when it starts with a dash: "--width
            // -5" parses here and is turned down by makePicture.
            if (i + 1 >= argc || !parseNumber(argv[i + 1], target)) return usage();
            ++i;
        } else if (arg == "--majority") {
            options.sampling = pic2tile::Sampling::Majority;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here; it counts as a file name.
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    // The order matters: input first, then output. Options may stand before, between or after
    // them.
    if (files.size() != 2) return usage();

    engine::FileUtils* fileUtils = engine::FileUtils::getInstance();
    const std::vector<uint8_t> bytes = fileUtils->getDataFromFile(files[0]);
    engine::Image image;
    if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size())) {
        std::fprintf(stderr, "pic2tile: cannot read an image from %s\n", files[0].c_str());
        return 1;
    }
    pic2tile::Picture picture;
    std::string error;
    if (!pic2tile::makePicture(image, options, &picture, &error)) {
        std::fprintf(stderr, "pic2tile: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }
    // Written last, so an image that cannot be converted leaves an existing output file alone.
    if (!fileUtils->writeStringToFile(pic2tile::pictureText(picture), files[1])) {
        std::fprintf(stderr, "pic2tile: cannot write %s\n", files[1].c_str());
        return 1;
    }
    std::printf("%s: %d x %d cells, %zu colours\n", files[1].c_str(), picture.width, picture.height,
                picture.palette.size());
    return 0;
}
