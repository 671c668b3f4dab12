#pragma once
// What the host activity's natives do, as plain C++: the JNI bodies of org.qel.host.HostActivity
// (android/jni/HostActivityNatives.cpp) only copy their arguments and call these. The host calls
// every one on the engine thread and each acts at once; none queues work of its own.
//
// Which picture scene a native acts on:
//   initTileMap        opens a tile picture (held in _gameMainScene, dotScene_ cleared)
//   initDotMap         opens a dot picture (held in dotScene_, _gameMainScene cleared)
//   capture, saveToXML, startGuide, drawFrame
//                      the tile picture scene when one is held, else the dot picture scene
//   receiveGifts, setVibrate, readFormXML, clearScene
//                      the tile picture scene only
//   setClickColor      the colouring HUD (`mainForm` of qel::GameDataManager)
//   setHasAd           `hasAd` of qel::GameDataManager
//   isGuideComplete    the dot picture scene when one is held, else qel::GameGuideManager
//   destroyDirector    shuts the engine down and forgets every scene the natives opened
// A native whose scene is not held does nothing; drawFrame then answers true, so that the host
// stops asking for frames.
//
// The shared natives reach the held scene through one interface that both picture scenes
// implement (shell/PictureScene.h), so they hold no branch per scene.
//
// Engine thread only.
#include <string>

namespace qel {

class PictureScene;

// The picture scene the shared natives act on: the tile picture scene when one is held, else the
// dot picture scene (opening one clears the other's global, so at most one is held); null when
// neither is held.
PictureScene* heldPictureScene();

// The completion a capture is given: passes the written PNG's path to the host activity's
// onPictureComplete (skipped when the method cannot be looked up).
void notifyPictureComplete(const std::string& path);

namespace host {

// Opens a tile picture: creates GameMainScene, holds it in _gameMainScene (clearing dotScene_),
// makes it the running scene from the next frame step, opens the picture and restores its saved
// progress (qel::openTilePicture). The floats have no lasting effect: restoring the progress sets
// the view to fixed values. When the scene cannot be created nothing changes.
void initTileMap(const std::string& pictureFile, const std::string& saveName, bool deleteSave, float x, float y,
                 float maxScale, float limitA, float limitB, float panFactor);
// Opens a dot picture of a grid side (clamped to 1..181) and answers the picture id used (a new
// one for id 0): qel::openDotPicture. 0 when the dot picture scene cannot be created; nothing
// changes then.
int initDotMap(int pictureId, int gridSize);
void receiveGifts(int wands, int bombs);
void setVibrate(bool enabled);
void setClickColor();
// Writes a 512 x 512 PNG of the picture at `path`; the host learns the path through
// onPictureComplete once the file is written.
void capture(const std::string& path);
void saveToXML();
void readFormXML();
// Shuts the engine's frame loop, scene stack and caches down, then clears _gameMainScene,
// dotScene_ and rankScene.
void destroyDirector();
void clearScene();
void setHasAd(bool hasAd);
bool isGuideComplete();
void startGuide();
// Draws one timelapse frame into the frame buffer that is current; true when the video is
// complete, and true when no picture scene is held.
bool drawFrame();

}  // namespace host
}  // namespace qel
