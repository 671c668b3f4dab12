/*
 * Draws each listed image in turn and saves it under one output folder, stopping at the first
 * failure; files written before it stay on disk.
 */
#include "Assets.h"

#include <cstdio>

#include "engine/storage/FileUtils.h"

namespace art {

bool writeAll(const std::vector<Drawing>& drawings, const std::string& dir) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string root = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const Drawing& drawing : drawings) {
        std::string path = root + drawing.name;
        size_t slash = path.rfind('/');
        // A name such as "tex/wood_.png" needs its sub-folder first. A slash at position 0 is the
        // root folder, which needs no creating.
        if (slash != std::string::npos && slash > 0 && !files->createDirectory(path.substr(0, slash))) {
            std::fprintf(stderr, "imagegen: cannot create the folder of %s\n", path.c_str());
            return false;
        }
        engine::Image image = drawing.draw();
        if (image.empty() || !image.saveToFile(path, image.hasAlpha())) {
            std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace art
