// imagegen: draws the game's images from code.
//
//   imagegen <dir>             the game images (tiles, paper textures, previews, logo, HUDs,
//                              tutorial, preview page, gift offer, find mission, share screens,
//                              particle textures, leaderboard) into dir
//   imagegen --pictures <dir>  the drawings behind the sample tile pictures into dir
//   imagegen --find <set dir> <dir> <key>...
//                              a find set's pictures (<key>.jpg, intro.jpg) from its tile
//                              picture files <set dir>/<key>.txt into dir
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Assets.h"

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') {
        return art::writeAll(art::gameImages(), argv[1]) && art::writeAll(art::hudImages(), argv[1]) &&
                       art::writeAll(art::dotImages(), argv[1]) &&
                       art::writeAll(art::guideImages(), argv[1]) && art::writeAll(art::giftImages(), argv[1]) &&
                       art::writeAll(art::findImages(), argv[1]) && art::writeAll(art::shareImages(), argv[1]) &&
                       art::writeAll(art::effectImages(), argv[1]) && art::writeAll(art::leaderboardImages(), argv[1])
                   ? 0
                   : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0) {
        return art::writeAll(art::pictureSources(), argv[2]) ? 0 : 1;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--find") == 0) {
        return art::writeFindSet(argv[2], std::vector<std::string>(argv + 4, argv + argc), argv[3]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: imagegen <dir> | imagegen --pictures <dir> | imagegen --find <set dir> <dir> <key>...\n");
    return 2;
}
