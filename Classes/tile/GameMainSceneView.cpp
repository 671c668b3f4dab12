// The four layers move and scale together: the base layer leads, the others follow it, and the
// numbers fade in as the player zooms in.
#include <algorithm>
#include <cmath>

#include "tile/GameMainScene.h"

void GameMainScene::setTileMapPosition(float x, float y, bool makeHome) {
    if (!baseLayer) return;
    const engine::Vec2 at(x, y);
    baseLayer->setPosition(at);
    if (makeHome) homePosition = at;
    const float scale = baseLayer->getScale();
    for (engine::SpriteBatchNode* layer : {numberLayer.get(), highlightLayer.get(), colouredLayer.get()}) {
        if (!layer) continue;
        layer->setScale(scale);
        layer->setPosition(at);
    }
}

void GameMainScene::scaleTileNodes_(float v) {
    if (!baseLayer) return;
    if (v == fitScale) baseLayer->setPosition(homePosition);
    const engine::Vec2 at = baseLayer->getPosition();
    for (engine::SpriteBatchNode* layer : {highlightLayer.get(), numberLayer.get(), colouredLayer.get()}) {
        if (!layer) continue;
        layer->setScale(v);
        layer->setPosition(at);
    }
    // The numbers appear from u on and are fully opaque after the first fifth of the way from u to
    // the largest zoom.
    const float u = std::max(maxScale / 5, fitScale);
    if (numberLayer) {
        if (v < u) {
            numberLayer->setVisible(false);
        } else {
            numberLayer->setVisible(true);
            if (maxScale > u) {
                const long steps = static_cast<long>(std::trunc((v - u) * 255 / (maxScale - u)));
                numberOpacity = static_cast<int>(std::min(255L, std::max(0L, steps * 5)));
            } else {
                numberOpacity = 255;
            }
        }
        numberLayer->setOpacity(static_cast<uint8_t>(numberOpacity));
    }
    onGuideZoom_(v);
}

// The scene keeps its own zoom range (fitScale to maxScale) and pans with its own factor, so the
// values the host passes when it opens a picture are accepted and change nothing.
void GameMainScene::setMaxScale(float) {}
void GameMainScene::setLimitHeight(float, float) {}
void GameMainScene::setMoveScale(float) {}
