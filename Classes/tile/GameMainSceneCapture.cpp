// Captures and timelapse frames of the tile picture: a 512 x 512 PNG of the picture as it stands,
// and the video frames the host pulls one by one, drawn from the colouring history.
#include "tile/GameMainScene.h"

// The running timelapse.
struct TileVideoState {};

// The capture is written by the capture code; until it is built nothing is written and the
// completion is not called.
bool GameMainScene::captureOld(const std::string&, std::function<void(const std::string&)>) { return false; }

// With no timelapse to draw, the video is complete at once, so the host stops asking.
bool GameMainScene::videoFrame() { return true; }

void GameMainScene::releaseVideoState_() {
    delete videoState;
    videoState = nullptr;
}
