/*
 * Gives a host a plain-value view of the open dot picture and a few ways to act on it. A snapshot
 * is copied out of the scene in dotScene_ and can then be turned into text without the scene. Cell
 * positions are computed from that same scene's background layer and the GL view, so they follow
 * the current zoom and pan. The brush setter reaches its scene through TexManager instead, which
 * GameDotScene::init fills in.
 */
#include "dot/DotPictureReport.h"

#include <algorithm>
#include <cstdio>

#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "shell/SceneGlobals.h"
#include "tile/TexManager.h"

namespace qel {

DotPictureReport reportDotPicture() {
    DotPictureReport report;
    const GameDotScene* scene = dotScene_;
    if (!scene) return report;
    report.held = true;
    report.open = scene->hasPicture();
    report.pictureId = scene->pictureId;
    report.folder = scene->saveDir;
    // A held scene without a picture reports only its id and folder; the other fields keep their
    // defaults.
    if (!report.open) return report;
    report.side = scene->side;
    report.dots = int(std::count_if(scene->cells.begin(), scene->cells.end(), [](int16_t v) { return v >= 0; }));
    report.history = int(scene->history.size());
    report.selectedColour = scene->selectedColour;
    report.eraser = scene->eraser;
    report.scale = scene->holder ? scene->holder->getScale() : 0;
    report.minScale = scene->minScale;
    report.replaying = scene->isReplaying();
    return report;
}

std::string formatDotPictureReport(const DotPictureReport& r) {
    char scale[32], minScale[32];
    std::snprintf(scale, sizeof scale, "%.4f", double(r.scale));
    std::snprintf(minScale, sizeof minScale, "%.4f", double(r.minScale));
    std::string out;
    auto line = [&out](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\n"; };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    line("held", flag(r.held));
    line("open", flag(r.open));
    line("pictureId", std::to_string(r.pictureId));
    line("side", std::to_string(r.side));
    line("dots", std::to_string(r.dots));
    line("history", std::to_string(r.history));
    line("selectedColour", std::to_string(r.selectedColour));
    line("eraser", flag(r.eraser));
    line("scale", scale);
    line("minScale", minScale);
    line("replaying", flag(r.replaying));
    line("folder", r.folder);
    return out;
}

bool cellFramePosition(int row, int column, engine::Vec2& at) {
    const GameDotScene* scene = dotScene_;
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!scene || !scene->hasPicture() || !scene->backgroundLayer || !view) return false;
    if (row < 0 || column < 0 || row >= scene->side || column >= scene->side) return false;
    // Layer space, then world, then frame pixels: row 2, column 3 starts at (448, 320) in the
    // layer.
    const engine::Vec2 world = scene->backgroundLayer->convertToWorldSpace(GameDotScene::cellCentre(row, column));
    // The position is stored before the frame test, so a false answer can still have changed it.
    at = view->designToFrame(world);
    const engine::Size frame = view->getFrameSize();
    return at.x >= 0 && at.y >= 0 && at.x < frame.width && at.y < frame.height;
}

void setDotBrush(int colour, bool eraser) {
    GameDotScene* scene = TexManager::getInstance()->dotScene;
    if (!scene) return;
    // A colour outside 0..23 keeps the previous one, while the eraser flag below is applied
    // regardless.
    if (colour >= 0 && colour < GameDotScene::kPaletteSize) scene->selectedColour = colour;
    scene->eraser = eraser;
}

}  // namespace qel
