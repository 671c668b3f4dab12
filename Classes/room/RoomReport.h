#pragma once
// What the desktop host and the tests read of the running room scene: its state as "key=value"
// lines, where a tap reaches each offered object and each row of the open pop-up, and an image of
// the room. The phone's game has no use for these; the desktop host's natives call them.
//
// Engine thread only.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace qel {

class GameRoomScene;

// The engine's running scene when it is a room scene, else null.
GameRoomScene* runningRoomScene();

// A fresh room scene, built for the room and made the running scene from the next frame step;
// null (and the running scene left alone) when the room cannot be built.
GameRoomScene* openRoomScene(const std::string& roomName);

// The scene's state, one "key=value" per line: room, objects, owned, offered, hidden (object
// names in drawing order, joined by ","), shown (object:variant pairs), popUp (the object whose
// variants are listed, or ""), rows (their variant names) and the progress file read back alone:
// savedOwned, savedOffered, savedChosen (object:variant), progressFile (its path). "open=false"
// alone for no room scene.
std::string formatRoomReport(const GameRoomScene* scene);

// A point (design units) on each offered object where a tap reaches it: inside its selector's
// outline, clear of the objects above it that take touches and of the open pop-up. In drawing
// order; an object with no such point is left out.
std::vector<engine::Vec2> offeredTapPoints(const GameRoomScene* scene);
// The centre (design units) of each row of the open pop-up "room" that lies inside its list.
std::vector<engine::Vec2> popUpRowPoints();

// Draws the running room scene, pop-ups included, into an image of the design size and writes it
// as a PNG at the path. False without a room scene, GL context or a written file.
bool writeRoomImage(const GameRoomScene* scene, const std::string& path);

}  // namespace qel
