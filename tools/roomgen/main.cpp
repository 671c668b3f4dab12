// roomgen: writes the sample rooms under <dir>/rooms/.
//
//   roomgen <dir>
//
//   rooms/objs/config.json                        the catalogue
//   rooms/objs/<object>/<variant>/tex.png         the object (transparent around and inside)
//   rooms/objs/<object>/<variant>/selector.png    its highlight, the same size
//   rooms/objs/<object>/<variant>/preview.png     the row image of the variant list
//   rooms/objs/<object>/<variant>/shadow.png      a plain layer below some objects
//   rooms/scene/<room>/config.json                what the room holds, owns and offers first
//   rooms/scene/<room>/scene                      where the objects stand (binary)
//   rooms/ui/panel.png, rooms/ui/row.png          the pop-up "room"
#include <cstdio>
#include <string>
#include <vector>

#include "RoomArt.h"
#include "SampleRooms.h"
#include "engine/storage/FileUtils.h"

namespace {

bool writeImage(const engine::Image& image, const std::string& path) {
    if (!image.empty() && image.saveToFile(path, true)) return true;
    std::fprintf(stderr, "roomgen: cannot write %s\n", path.c_str());
    return false;
}

bool writeBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (engine::FileUtils::getInstance()->writeDataToFile(bytes, path)) return true;
    std::fprintf(stderr, "roomgen: cannot write %s\n", path.c_str());
    return false;
}

bool writeText(const std::string& text, const std::string& path) {
    return writeBytes(std::vector<uint8_t>(text.begin(), text.end()), path);
}

bool makeFolder(const std::string& path) {
    if (engine::FileUtils::getInstance()->createDirectory(path)) return true;
    std::fprintf(stderr, "roomgen: cannot create %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: roomgen <dir>\n");
        return 2;
    }
    std::string root = argv[1];
    if (root.back() != '/') root += '/';
    root += "rooms/";

    const std::vector<roomgen::Variant>& variants = roomgen::variants();
    if (!makeFolder(root + "objs") || !writeText(roomgen::catalogueJson(variants), root + "objs/config.json")) return 1;
    for (const roomgen::Variant& v : variants) {
        const std::string folder = root + "objs/" + v.object + "/" + v.name + "/";
        if (!makeFolder(folder)) return 1;
        const engine::Image tex = v.draw();
        const engine::Image selector =
            v.wholeScreen ? roomart::frameSelector(tex.width(), tex.height()) : roomart::selectorOf(tex);
        if (!writeImage(tex, folder + "tex.png") || !writeImage(selector, folder + "selector.png") ||
            !writeImage(roomart::previewOf(tex), folder + "preview.png")) {
            return 1;
        }
        if (v.shadow && !writeImage(roomart::shadowOf(tex), folder + "shadow.png")) return 1;
    }
    if (!makeFolder(root + "ui") || !writeImage(roomart::popUpPanel(), root + "ui/panel.png") ||
        !writeImage(roomart::rowFrame(), root + "ui/row.png")) {
        return 1;
    }
    for (const roomgen::Room& room : roomgen::rooms()) {
        const std::string folder = root + "scene/" + room.name + "/";
        if (!makeFolder(folder) || !writeText(roomgen::roomConfigJson(room), folder + "config.json") ||
            !writeBytes(roomgen::roomSceneFile(room), folder + "scene")) {
            return 1;
        }
    }
    return 0;
}
