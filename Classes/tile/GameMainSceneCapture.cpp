// Captures and timelapse frames of the tile picture: a 512 x 512 PNG of the picture as it stands,
// and the video frames the host pulls one by one, drawn from the colouring history. Also the share
// entry point and the small members nothing in the game calls.
//
// Both images frame the picture the same way (pictureFrame): the file's extent, fitted into the
// square and centred, so a picture taller than wide is not cut and a wide one sits in the middle.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/nodes/Capture.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/GLSupport.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/ui/UIManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TexManager.h"
#include "tile/TileVideo.h"

using engine::Color3B;
using engine::Color4F;
using engine::Vec2;

GameMainScene::ShareFormFiller GameMainScene::shareFormFiller;

namespace {

const char* kHudForm = "game";
const char* kShareForm = "share";
const char* kGiftForm = "ask_gift";
const char* kParticleFile = "piaoluo.plist";
const char* const kHiddenOnShare[] = {"or3", "bt1", "or1", "or4", "or14"};

// Writes the drawn texture; the host's completion follows at the next frame step, only when the
// file was written. It holds only the path and the completion, so a scene that is gone by then is
// never reached.
bool saveCapture(engine::RenderTexture* target, const std::string& path, GameMainScene::CaptureDone done) {
    return engine::saveCapture(target, path, [done](const std::string& written, bool ok) {
        if (!ok) {
            engine::log("GameMainScene: the capture \"%s\" was not written", written.c_str());
            return;
        }
        if (done) done(written);
    });
}

// ---- the timelapse --------------------------------------------------------------------------------

engine::Mat4 frameProjection() { return engine::direct::frameProjection(float(GameMainScene::kCaptureSide)); }

std::unique_ptr<Texture> loadPaper() {
    const std::string& current = qel::TexManager::getInstance()->current;
    std::unique_ptr<Texture> paper;
    if (cc::isSafeAssetName(current)) paper = std::make_unique<Texture>(current);
    if (!paper || paper->textureId == 0) paper = std::make_unique<Texture>(qel::TexManager::kDefaultTexture);
    return paper;
}

// The logo is read from the writable directory, where it is copied from the assets first. It
// stands in image pixels on the frame's bottom-left corner (the bundled logo is frame-sized).
std::unique_ptr<Texture> loadLogo() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string copy = files->getWritablePath() + GameMainScene::kLogoImage;
    if (!files->isFileExist(copy)) {
        const std::vector<uint8_t> bytes = files->getDataFromFile(GameMainScene::kLogoImage);
        if (bytes.empty()) {
            engine::log("GameMainScene: the asset \"%s\" cannot be read", GameMainScene::kLogoImage);
        } else if (!files->writeDataToFile(bytes, copy)) {
            engine::log("GameMainScene: cannot copy \"%s\" to \"%s\"", GameMainScene::kLogoImage, copy.c_str());
        }
    }
    std::unique_ptr<Texture> logo;
    if (files->isFileExist(copy)) logo = std::make_unique<Texture>(copy);
    // A copy that does not decode (written by an older version, damaged) gives way to the asset.
    if (!logo || logo->textureId == 0) logo = std::make_unique<Texture>(GameMainScene::kLogoImage);
    if (logo->textureId == 0) return nullptr;
    const float w = float(logo->width), h = float(logo->height);
    logo->vertices = {0, 0, w, 0, w, h, 0, 0, w, h, 0, h};
    logo->alpha = 0;
    return logo;
}

}  // namespace

// ---- greys and framing ------------------------------------------------------------------------------

Color3B GameMainScene::captureGreyOf(const Color3B& colour) {
    const float v = 0.21f * float(colour.r) + 0.52f * float(colour.g) + 0.07f * float(colour.b);
    const int grey = std::min(255, int(v));
    return Color3B(uint8_t(grey), uint8_t(grey), uint8_t(grey));
}

Color4F GameMainScene::videoGreyOf(const Color3B& colour) {
    const float e = (0.21f * float(colour.r) + 0.72f * float(colour.g) + 0.07f * float(colour.b)) / 255.0f;
    return Color4F(e, e, e, 1);
}

PictureFrame GameMainScene::pictureFrame(float side) const {
    PictureFrame frame;
    if (!hasGrid()) return frame;
    // The file's extent in cells (rows from the top), grown by any tile outside it.
    int left = 0, top = 0, right = std::max<int>(1, pictureWidth), bottom = std::max<int>(1, pictureHeight);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            if (tiles[size_t(placeIndex(r, c))].colour <= 0) continue;
            left = std::min(left, cropLeft + c);
            right = std::max(right, cropLeft + c + 1);
            top = std::min(top, cropTop + r);
            bottom = std::max(bottom, cropTop + r + 1);
        }
    }
    const float extent = float(std::max(right - left, bottom - top)) * kTilePitch;
    frame.scale = side / extent;
    const float centreX = float(left + right) / 2 * kTilePitch;
    const float centreY = (float(pictureHeight) - float(top + bottom) / 2) * kTilePitch;
    frame.offset = Vec2(side / 2 - frame.scale * centreX, side / 2 - frame.scale * centreY);
    return frame;
}

// ---- the picture as cells ------------------------------------------------------------------------------

engine::Mat4 GameMainScene::gridToFrame_(const PictureFrame& frame) const {
    // Grid space (one unit a place, y down from the grid's top-left corner) to picture space (file
    // cells of 128 units, y up from the file's bottom edge), then into the frame.
    const float s = frame.scale * kTilePitch;
    return engine::Mat4::translation(frame.offset.x + frame.scale * float(cropLeft) * kTilePitch,
                                     frame.offset.y + frame.scale * float(pictureHeight - cropTop) * kTilePitch, 0) *
           engine::Mat4::scaling(s, -s);
}

std::vector<engine::Color4B> GameMainScene::captureCells_() const {
    std::vector<Color3B> greys(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) greys[i] = captureGreyOf(palette[i]);
    std::vector<engine::Color4B> cells(tiles.size(), engine::Color4B(0, 0, 0, 0));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const TileData& tile = tiles[i];
        if (tile.colour <= 0 || size_t(tile.colour) >= palette.size()) continue;
        const int applied = appliedColours[i];
        if (doneFlags[i] && applied > 0 && size_t(applied) < palette.size()) {
            cells[i] = engine::Color4B(palette[size_t(applied)], 255);
            continue;
        }
        // Open in the capture grey; a wrong tile as faint as it shows.
        int opacity = 255;
        if (applied < 0) opacity = tile.colouredSprite ? tile.colouredSprite->getOpacity() : kWrongOpacity;
        cells[i] = engine::premultiply(engine::Color4B(greys[size_t(tile.colour)], uint8_t(opacity)));
    }
    return cells;
}

// ---- capture ------------------------------------------------------------------------------------------

bool GameMainScene::captureOld(const std::string& path, CaptureDone done) {
    if (!hasGrid() || path.empty()) return false;
    engine::RenderTexture* target = engine::createCaptureTarget(kCaptureSide);
    if (!target) return false;
    engine::RefPtr<engine::RenderTexture> keep(target);
    // The capture takes its time outside the frame loop; the next frame step does not count it.
    engine::Director::getInstance()->setNextDeltaTimeZero(true);

    // The coloured layer as the capture shows it (every tile: coloured ones in colour, the others
    // in the capture grey, all under the paper texture), drawn from the picture model as one grid
    // of cells rather than a quarter of a million sprites.
    const PictureFrame frame = pictureFrame(float(kCaptureSide));
    auto grid = std::make_shared<engine::direct::CellGrid>(columns_, rows_);
    engine::RefPtr<engine::Texture2D> paper(colouredLayer->getTexture());
    if (!grid->valid() || !paper) return captureLayer_(target, path, std::move(done));
    grid->setCells(captureCells_());
    // The paper as the layer's sprites would sample it at this scale (its mipmap levels chosen
    // for a tile's size in the capture).
    const float texelsPerPixel = float(paper->pixelsWide()) / (kTilePitch * frame.scale);
    const engine::Mat4 clipFromGrid = frameProjection() * gridToFrame_(frame);
    target->beginWithClear(1, 1, 1, 1);
    target->renderer()->addCustom([grid, paper, texelsPerPixel, clipFromGrid] {
        const engine::direct::FilteredTexture pattern(paper->name(), paper->pixelsWide(), paper->pixelsHigh(),
                                                      texelsPerPixel);
        engine::direct::CellGridLook look;
        look.patternAlphaMultiplies = true;  // as the paper-mix program of the coloured layer
        grid->draw(clipFromGrid, pattern.valid() ? pattern.texture() : paper->name(), look);
    });
    target->end();
    return saveCapture(target, path, std::move(done));
}

bool GameMainScene::captureLayer_(engine::RenderTexture* target, const std::string& path, CaptureDone done) {
    // Without a cell grid (a GL that cannot hold the grid as a texture): the coloured layer itself,
    // every tile's sprite shown in the capture state for the draw and put back after it.
    const std::vector<engine::Color4B> cells = captureCells_();
    struct SavedSprite {
        engine::BatchSprite* sprite;
        Color3B colour;
        uint8_t opacity;
        bool visible;
    };
    std::vector<SavedSprite> saved;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (doneFlags[i] || cells[i].a == 0) continue;
        engine::BatchSprite* sprite = colouredSprite_(int(i));
        if (!sprite) continue;
        saved.push_back({sprite, sprite->getColor(), sprite->getOpacity(), sprite->isVisible()});
        sprite->setColor(captureGreyOf(palette[size_t(tiles[i].colour)]));
        if (appliedColours[i] == 0) sprite->setOpacity(255);
        sprite->setVisible(true);
    }
    // The layer alone, framed like the timelapse: its anchor is the grid's middle.
    engine::SpriteBatchNode* layer = colouredLayer.get();
    const Vec2 position = layer->getPosition();
    const float scaleX = layer->getScaleX(), scaleY = layer->getScaleY();
    const bool visible = layer->isVisible();
    const PictureFrame frame = pictureFrame(float(kCaptureSide));
    const float gridMiddle = float(columns_) * kTilePitch / 2;
    layer->setScale(frame.scale);
    layer->setPosition(Vec2(frame.scale * (float(cropLeft) * kTilePitch + gridMiddle) + frame.offset.x,
                            frame.scale * (float(pictureHeight - cropTop) * kTilePitch - gridMiddle) + frame.offset.y));
    layer->setVisible(true);
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(layer);
    target->end();

    layer->setScale(scaleX, scaleY);
    layer->setPosition(position);
    layer->setVisible(visible);
    for (const SavedSprite& s : saved) {
        s.sprite->setColor(s.colour);
        s.sprite->setOpacity(s.opacity);
        s.sprite->setVisible(s.visible);
    }
    return saveCapture(target, path, std::move(done));
}

bool GameMainScene::captureOldTx(const std::string& path, CaptureDone done) {
    if (!hasGrid() || path.empty()) return false;
    engine::RenderTexture* target = engine::createCaptureTarget(kCaptureSide);
    if (!target) return false;
    engine::RefPtr<engine::RenderTexture> keep(target);
    engine::RefPtr<engine::DrawNode> node(engine::DrawNode::create());
    if (!node) return false;

    const PictureFrame frame = pictureFrame(float(kCaptureSide));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setScale(frame.scale);
    node->setPosition(frame.offset);
    const float w = float(pictureWidth) * kTilePitch, h = float(pictureHeight) * kTilePitch;
    node->drawSolidRect(Vec2(0, 0), Vec2(w, h), Color4F(1, 1, 1, 1));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const size_t i = size_t(placeIndex(r, c));
            const int colour = tiles[i].colour;
            if (colour <= 0 || size_t(colour) >= palette.size()) continue;
            const int applied = appliedColours[i];
            const Color3B shown = doneFlags[i] && applied > 0 && size_t(applied) < palette.size()
                                      ? palette[size_t(applied)]
                                      : captureGreyOf(palette[size_t(colour)]);
            const float x = float(cropLeft + c) * kTilePitch, top = float(pictureHeight - cropTop - r) * kTilePitch;
            node->drawSolidRect(Vec2(x, top - kTilePitch), Vec2(x + kTilePitch, top), Color4F(shown));
        }
    }
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(node.get());
    target->end();
    return saveCapture(target, path, std::move(done));
}

bool GameMainScene::captureAndClearScene(const std::string& path) { return captureOld(path, nullptr); }

// ---- timelapse ----------------------------------------------------------------------------------------

void GameMainScene::startVideo() {
    releaseVideoState_();
    if (!hasGrid() || !engine::gl::hasCurrentContext()) return;

    auto video = std::make_unique<TileVideoState>();
    video->picture = std::make_unique<engine::direct::CellGrid>(columns_, rows_);
    if (!video->picture->valid()) {
        engine::log("GameMainScene: the timelapse cannot be drawn on this GL");
        return;
    }
    const int records = int(std::min<size_t>(history.size(), INT_MAX));
    video->recordsPerFrame = std::max(10, int((int64_t(records) + 99) / 100));
    video->frame = pictureFrame(float(kCaptureSide));
    video->paper = loadPaper();

    // The grey picture: every tile in the timelapse grey of its colour (colours stored as bytes,
    // as a canvas stores them). The file's extent around them is white like the cleared frame.
    std::vector<engine::Color4B> greys(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) greys[i] = engine::direct::Canvas::toBytes(videoGreyOf(palette[i]));
    std::vector<engine::Color4B> cells(tiles.size(), engine::Color4B(0, 0, 0, 0));
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int colour = tiles[i].colour;
        if (colour > 0 && size_t(colour) < palette.size()) cells[i] = greys[size_t(colour)];
    }
    video->picture->setCells(cells);
    video->logo = loadLogo();
    video->nextRecord = 0;
    videoState = video.release();
}

bool GameMainScene::videoFrame() {
    if (!hasGrid()) {
        releaseVideoState_();
        return true;
    }
    const int records = int(std::min<size_t>(history.size(), INT_MAX));
    if (!videoState) {
        startVideo();
        if (!videoState) return true;
    } else if (videoState->nextRecord < records) {
        TileVideoState& video = *videoState;
        const int end = int(std::min<int64_t>(records, int64_t(video.nextRecord) + video.recordsPerFrame));
        for (int i = video.nextRecord; i < end; ++i) {
            const ColourData& record = history[size_t(i)];
            // Wrong steps, colours outside the palette and places without a tile draw nothing.
            const int k = record.colourValue;
            if (k <= 0 || size_t(k) >= palette.size()) continue;
            const TileData* tile = tileAt(record.row, record.column);
            if (!tile || tile->colour <= 0) continue;
            video.picture->setCell(record.column, record.row, engine::Color4B(palette[size_t(k)], 255));
        }
        video.nextRecord = end;
    } else {
        TileVideoState& video = *videoState;
        const int f = video.nextRecord - records + 1;  // frames since the history ended
        if (f > kFadeFrames + kLogoFrames) {
            releaseVideoState_();
            return true;
        }
        if (f > kFadeFrames) {
            if (video.logo) video.logo->alpha = std::min(float(f - kFadeFrames) / kFadeFrames, 1.0f);
        } else {
            video.pictureAlpha = 1 - float(f) / kFadeFrames;
        }
        video.nextRecord += 1;
    }

    // Drawn into the host's frame buffer at its viewport's own resolution: the 512 x 512
    // projection only places the picture, every pixel reads its cell.
    TileVideoState& video = *videoState;
    engine::direct::clearFrame(Color4F(1, 1, 1, 1));
    const engine::Mat4 projection = frameProjection();
    if (video.nextRecord < records + kFadeFrames + 1) {
        const unsigned pattern = video.paper ? video.paper->textureId : 0;
        engine::direct::CellGridLook look;
        look.alpha = video.pictureAlpha;
        video.picture->draw(projection * gridToFrame_(video.frame), pattern, look);
    }
    if (video.logo && video.logo->alpha > 0) video.logo->draw(projection);
    return false;
}

void GameMainScene::releaseVideoState_() {
    delete videoState;
    videoState = nullptr;
}

// ---- the share screen over a replay -----------------------------------------------------------------

void GameMainScene::creatShareFormHandleUI(const std::string& picture, float drawingTime, int score) {
    inputLocked = true;
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (cc::UIBase* hud = ui->getFormByName(kHudForm, 0)) {
        hud->stopActionByTag(qel::MainForm::kGiftCheckTag);
        for (const char* name : kHiddenOnShare) {
            if (cc::UIBase* control = hud->findChildByName(kHudForm, name)) control->setVisible(false);
        }
    }
    showColourProcess();
    // The share screen exists once its form data is among the assets; its code fills the form.
    if (ui->getFormData(kShareForm)) {
        cc::UIBase* form = ui->popUpFormByName(kShareForm);
        if (form && shareFormFiller) shareFormFiller(form, picture, saveName, drawingTime, score);
    }
    if (ui->getPopUpForm(kGiftForm)) ui->removePopUpFormByName(kGiftForm);
}

// ---- members nothing in the game calls -------------------------------------------------------------

void GameMainScene::createParticle(const Vec2& position, engine::FiniteTimeAction* then) {
    engine::RefPtr<engine::FiniteTimeAction> next(then);
    engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(kParticleFile);
    if (!system) return;
    engine::Node* holder = engine::Node::create();
    holder->setAnchorPoint(Vec2(0.5f, 0));
    system->setPosition(position + Vec2(0, system->getContentSize().height / 2));
    if (baseLayer) system->setScale(baseLayer->getScale());
    system->setAutoRemoveOnFinish(true);
    holder->addChild(system);
    addChild(holder, 10);
    const float duration = system->getDuration();
    if (duration < 0) return;  // runs for ever
    holder->runAction(engine::Sequence::create(engine::DelayTime::create(duration), engine::RemoveSelf::create()));
    if (then) runAction(engine::Sequence::create(engine::DelayTime::create(duration), then));
}

int64_t GameMainScene::getCurrentTime() { return engine::wallClockWholeSeconds(); }
