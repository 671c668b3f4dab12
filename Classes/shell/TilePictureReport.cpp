/*
 * Takes a read-only snapshot of the held tile picture scene, prints it as text and finds where the
 * tiles still to be coloured lie in the frame. Both readers fetch the global scene pointer anew on
 * each call, while formatTilePictureReport works on the copied report alone. The report's selected
 * colour can go straight into openTileFramePositions; a 0 there, as when nothing is selected, asks
 * for all colours.
 */
#include "shell/TilePictureReport.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace qel {

TilePictureReport reportTilePicture() {
    TilePictureReport report;
    const GameMainScene* scene = _gameMainScene;
    if (!scene) return report;
    report.held = true;
    report.open = scene->hasGrid();
    report.saveName = scene->saveName;
    // A scene without a grid still reports held and its save name; the other fields keep their
    // zero defaults.
    if (!report.open) return report;
    report.width = scene->pictureWidth;
    report.height = scene->pictureHeight;
    report.gridSide = scene->gridRows();
    report.tiles = scene->tileCount;
    // Colour numbers start at 1, so the palette holds one entry more than there are colours: 13
    // entries give 12. The empty case is caught first, or it would give -1.
    report.colours = scene->palette.empty() ? 0 : static_cast<int>(scene->palette.size()) - 1;
    report.coloured = scene->colouredCount;
    report.wrong = scene->errorCount;
    report.progress = scene->tileCount > 0 ? static_cast<float>(scene->colouredCount) / scene->tileCount : 0.0f;
    report.complete = scene->isPictureComplete();
    // What the player sees selected: the HUD's block (the scene keeps a colour of its own even when
    // the HUD shows none, e.g. over a complete picture).
    const MainForm* hud = GameDataManager::getInstance()->mainForm;
    report.selectedColour = hud ? hud->getSelectedColour() : 0;
    return report;
}

std::string formatTilePictureReport(const TilePictureReport& r) {
    char progress[32];
    std::snprintf(progress, sizeof progress, "%.4f", static_cast<double>(r.progress));
    std::string out;
    auto line = [&out](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\n"; };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    line("held", flag(r.held));
    line("open", flag(r.open));
    line("saveName", r.saveName);
    line("width", std::to_string(r.width));
    line("height", std::to_string(r.height));
    line("gridSide", std::to_string(r.gridSide));
    line("tiles", std::to_string(r.tiles));
    line("colours", std::to_string(r.colours));
    line("coloured", std::to_string(r.coloured));
    line("wrong", std::to_string(r.wrong));
    line("progress", progress);
    line("complete", flag(r.complete));
    line("selectedColour", std::to_string(r.selectedColour));
    return out;
}

std::vector<engine::Vec2> openTileFramePositions(int colour) {
    std::vector<engine::Vec2> out;
    const GameMainScene* scene = _gameMainScene;
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!scene || !scene->hasGrid() || !view) return out;
    const engine::Size frame = view->getFrameSize();
    for (int row = 0; row < scene->gridRows(); ++row) {
        for (int column = 0; column < scene->gridColumns(); ++column) {
            const size_t place = static_cast<size_t>(scene->placeIndex(row, column));
            const int tileColour = scene->tiles[place].colour;
            // Colour 0 is passed over before the filter below, so asking for every colour does not
            // list such cells.
            if (tileColour == 0 || scene->doneFlags[place] != 0) continue;
            if (colour != 0 && tileColour != colour) continue;
            // The conversion applies the layer's present position and scale, so the results hold
            // only until the picture is moved or zoomed.
            const engine::Vec2 world = scene->baseLayer->convertToWorldSpace(scene->tilePosition(row, column));
            const engine::Vec2 at = view->designToFrame(world);
            // The far edges are exclusive: a frame 720 wide takes x from 0 up to, but not
            // including, 720.
            if (at.x < 0 || at.y < 0 || at.x >= frame.width || at.y >= frame.height) continue;
            out.push_back(at);
        }
    }
    return out;
}

}  // namespace qel
