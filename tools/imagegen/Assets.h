#pragma once
// The images the game loads, each drawn by one function, and the sources of the sample pictures.
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace art {

struct Drawing {
    std::string name;  // file name under the output directory, e.g. "tex/wood_.png"
    engine::Image (*draw)();
};

// Tile images, paper textures with their previews, the dot texture, the dot grid's cell and the
// logo.
const std::vector<Drawing>& gameImages();
// The colouring HUD's buttons, blocks, marks and panels, and the frames of its pop-up "item".
const std::vector<Drawing>& hudImages();
// The dot HUD's panel, eraser button and mark, and the swatch selection ring.
const std::vector<Drawing>& dotImages();
// The tutorial overlay (hand poses, bubble, skip button) and the preview page (placeholder and
// the twenty plant previews).
const std::vector<Drawing>& guideImages();
// The gift offer (ring, booster icon, video badge) and the pop-up "ask_gift".
const std::vector<Drawing>& giftImages();
// The find mission's card backs, thumbnail stencils and rings, panels, buttons and marks.
const std::vector<Drawing>& findImages();
// The share screens and their pop-ups "videopop", "videosave" and "watchvideo".
const std::vector<Drawing>& shareImages();
// The particle textures of the sample effects (spark, star, smoke, a clip grid, a packed atlas).
const std::vector<Drawing>& effectImages();
// The leaderboard's board screen, login form, spinner and avatar placeholder.
const std::vector<Drawing>& leaderboardImages();
// Large drawings that pic2tile turns into the sample tile pictures.
const std::vector<Drawing>& pictureSources();

// The pictures of a find set from its tile picture files <sourceDir>/<key>.txt: each key's
// uncoloured image <outDir>/<key>.jpg and the intro's collage of the first nine, intro.jpg.
bool writeFindSet(const std::string& sourceDir, const std::vector<std::string>& keys, const std::string& outDir);

// Draws every drawing of the list into dir (created when missing, sub-directories too).
// Returns false when an image could not be written.
bool writeAll(const std::vector<Drawing>& drawings, const std::string& dir);

}  // namespace art
