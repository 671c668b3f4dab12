// Three ways of showing a dot picture outside normal drawing: the 512 x 512 PNG capture, the
// on-screen replay of the drawing, and the timelapse frames the host pulls one by one.
//
// The timelapse keeps what it has drawn in two frame-sized textures (engine::direct::CanvasTexture):
// the grid, drawn once when the video starts, and the dots so far, to which each frame adds only
// its new dots. A frame then costs two textured quads however big the picture: a 181 x 181 grid
// drawn whole from canvases would be 32,761 squares a frame.
#include <algorithm>
#include <cmath>

#include "dot/DotPictureFile.h"
#include "dot/DotVideo.h"
#include "dot/GameDotScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/nodes/Capture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/GLSupport.h"
#include "qelCore/base/AssetReader.h"
#include "tile/DrawingHelpers.h"
#include "tile/TexManager.h"

namespace qel {

void DotVideoStateDeleter::operator()(DotVideoState* state) const { delete state; }

namespace {

// Squares drawn into a picture texture at a time while the grid is built.
const int kSquaresPerPass = 4096;

std::unique_ptr<Texture> loadPattern(const std::string& path) {
    std::unique_ptr<Texture> pattern;
    if (cc::isSafeAssetName(path)) pattern = std::make_unique<Texture>(path);
    if (!pattern || pattern->textureId == 0) pattern = std::make_unique<Texture>(TexManager::kDefaultTexture);
    return pattern;
}

engine::Color4F opaque(const engine::Color3B& c) { return engine::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1); }

}  // namespace

// ---- capture --------------------------------------------------------------------------------------------

bool GameDotScene::screenShot(const std::string& path, ShotDone done) {
    engine::RenderTexture* target = hasPicture() && dotLayer && !path.empty() ? engine::createCaptureTarget(kCaptureSide) : nullptr;
    if (!target) {
        // Reported like any other outcome, at the next frame step.
        engine::saveCapture(nullptr, path, std::move(done));
        return false;
    }
    engine::RefPtr<engine::RenderTexture> keep(target);

    // The dots alone, the whole grid, whatever the zoom and pan on screen; put back at once, since
    // the texture is drawn now.
    engine::SpriteBatchNode* layer = dotLayer.get();
    const engine::Vec2 position = layer->getPosition();
    const float scaleX = layer->getScaleX(), scaleY = layer->getScaleY();
    layer->setScale(float(kCaptureSide) / (kCellPitch * float(side)));
    layer->setPosition(homePosition);
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(layer);
    target->end();
    layer->setScale(scaleX, scaleY);
    layer->setPosition(position);
    return engine::saveCapture(target, path, std::move(done));
}

void GameDotScene::screenShot(ShotDone done) {
    const std::string path = dotfile::capturePath(saveDir, pictureId);
    runAction(engine::CallFunc::create([this, path, done] { screenShot(path, done); }));
}

void GameDotScene::capturePicture(const std::string& path, CaptureWritten written) {
    screenShot(path, [written](const std::string& file, bool ok) {
        if (!ok) {
            engine::log("GameDotScene: the capture \"%s\" was not written", file.c_str());
            return;
        }
        if (written) written(file);
    });
}

// ---- replay -----------------------------------------------------------------------------------------------

void GameDotScene::showProgressVideo() {
    if (!hasPicture() || !holder) return;
    stopActionByTag(kReplayTag);
    for (int16_t k : history) {
        if (engine::BatchSprite* dot = dotSprite_(size_t(k))) dot->setVisible(false);
    }
    holder->setPosition(engine::Vec2(0, 0));
    holder->setScale(minScale);
    replayCursor = 0;
    replayEntries_ = history;
    const float entries = float(replayEntries_.size());
    replayPerTick_ = std::ceil(entries / 600.0f) > 5 ? int(entries / 300.0f) : 2;
    replaying = true;
    engine::Action* ticks = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kReplayTickSeconds), engine::CallFunc::create([this] { onReplayTick(); })));
    if (!ticks) {
        replaying = false;
        return;
    }
    ticks->setTag(kReplayTag);
    runAction(ticks);
}

void GameDotScene::onReplayTick() {
    const int entries = int(replayEntries_.size());
    if (replayCursor >= entries) {
        // The replay stops its own action only: a pending press or another action runs on.
        stopActionByTag(kReplayTag);
        replaying = false;
        replayEntries_.clear();
        return;
    }
    int shown = 0;
    while (shown < replayPerTick_ && replayCursor < entries) {
        const size_t k = size_t(replayEntries_[size_t(replayCursor++)]);
        // A dot erased since the replay started stays away.
        if (k >= cells.size() || cells[k] == dotfile::kEmpty) continue;
        if (engine::BatchSprite* dot = dotSprite_(k)) dot->setVisible(true);
        ++shown;
    }
}

// ---- timelapse ------------------------------------------------------------------------------------------

void GameDotScene::startVideo_() {
    video.reset();
    if (!hasPicture() || !engine::gl::hasCurrentContext()) return;
    std::unique_ptr<DotVideoState, DotVideoStateDeleter> state(new DotVideoState());
    const int extent = int(kCellPitch) * side;
    state->width = state->height = extent;
    const float scale = float(kCaptureSide) / float(extent);
    state->grid = std::make_unique<engine::direct::CanvasTexture>(kCaptureSide);
    state->dots = std::make_unique<engine::direct::CanvasTexture>(kCaptureSide);
    state->gridCanvas = CanvasNode::create(2);
    state->dotCanvas = CanvasNode::create(2);
    if (!state->grid->valid() || !state->dots->valid() || !state->gridCanvas || !state->dotCanvas) {
        engine::log("GameDotScene: the timelapse cannot be drawn on this GL");
        return;
    }
    const engine::Mat4 projection = engine::direct::frameProjection(float(kCaptureSide));

    // The grid: the picture's white, then one black square per cell under the cell pattern.
    CanvasNode& grid = *state->gridCanvas;
    grid.scale = scale;
    state->gridPattern = loadPattern(kBackgroundImage);
    grid.texture = state->gridPattern->textureId != 0 ? state->gridPattern.get() : nullptr;
    grid.reserveTriangles(6 * kSquaresPerPass);
    const float w = float(extent);
    grid.drawSolidRect(engine::Vec2(0, 0), engine::Vec2(w, w), engine::Color4F(1, 1, 1, 1));
    int squares = 1;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const engine::Vec2 corner(kCellPitch * float(c), kCellPitch * float(r));
            grid.drawSolidRect(corner, corner + engine::Vec2(kCellPitch, kCellPitch), engine::Color4F(0, 0, 0, 1));
            if (++squares == kSquaresPerPass) {
                state->grid->add(grid, projection);
                squares = 0;
            }
        }
    }
    state->grid->add(grid, projection);
    state->gridCanvas.reset();  // the grid never changes again

    CanvasNode& dots = *state->dotCanvas;
    dots.scale = scale;
    state->dotPattern = loadPattern(TexManager::getInstance()->getDotTexture());
    dots.texture = state->dotPattern->textureId != 0 ? state->dotPattern.get() : nullptr;

    const int entries = int(history.size());
    state->entriesPerFrame = std::max(10, int(std::ceil(float(entries) / 25.0f)));
    dots.reserveTriangles(6 * state->entriesPerFrame);

    // The logo at its pixel size from the frame's lower-left corner.
    state->logo = std::make_unique<Texture>(kLogoImage);
    const float lw = float(state->logo->width), lh = float(state->logo->height);
    state->logo->vertices = {0, 0, lw, 0, lw, lh, 0, 0, lw, lh, 0, lh};
    state->frameIndex = 0;
    video = std::move(state);
}

bool GameDotScene::videoFrame() {
    if (!hasPicture()) {
        video.reset();
        return true;
    }
    const int entries = int(history.size());
    if (!video) {
        startVideo_();
        if (!video) return true;
    } else {
        DotVideoState& state = *video;
        const int a = state.frameIndex;
        const int c = int(std::min<int64_t>(entries, int64_t(a) + state.entriesPerFrame));
        if (a < c) {
            // Each entry names its own cell; its colour is the cell's.
            for (int i = a; i < c; ++i) {
                const size_t k = size_t(history[size_t(i)]);
                if (k >= cells.size() || cells[k] < 0 || cells[k] >= kPaletteSize) continue;
                const int row = int(k) / side, column = int(k) % side;
                const engine::Vec2 corner(kCellPitch * float(column), kCellPitch * float(row));
                state.dotCanvas->drawSolidRect(corner, corner + engine::Vec2(kCellPitch, kCellPitch),
                                               opaque(palette[size_t(cells[k])]));
            }
            state.dots->add(*state.dotCanvas, engine::direct::frameProjection(float(kCaptureSide)));
            state.frameIndex = c;
        } else {
            const int d = a + 1 - c;  // frames since every dot was drawn
            if (d > kFadeFrames + kLogoFrames) {
                video.reset();
                return true;
            }
            if (d <= kFadeFrames) {
                state.dotsAlpha = 1 - float(d) / kFadeFrames;
            } else {
                state.logo->alpha = std::min(float(d - kFadeFrames) / kFadeFrames, 1.0f);
            }
            state.frameIndex = a + 1;
        }
    }

    DotVideoState& state = *video;
    const engine::Mat4 projection = engine::direct::frameProjection(float(kCaptureSide));
    engine::direct::clearFrame(engine::Color4F(1, 1, 1, 1));
    if (state.frameIndex < entries + kFadeFrames + 1) {
        state.grid->draw(projection, 1);
        state.dots->draw(projection, state.dotsAlpha);
    } else {
        state.logo->draw(projection);
    }
    return false;
}

}  // namespace qel
