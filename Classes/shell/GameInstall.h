#pragma once
// The game's install call: connects the parts of the game that meet only through seams, so no
// scene's folder includes the folders of the screens shown over it. It fills the picture scenes'
// form registries with the forms of other folders (share screens, leaderboard forms), sets the
// tile scene's share-form filler and the find mission's opener. The application's start-up makes
// the call, and so does the tests' game set-up (tests/support), since a test program links the
// static game library, where no static initialiser of an unreferenced object would run.
//
// Rules: safe to call again (every entry replaces the one it installed before); engine thread.

namespace qel {

void installGameParts();

}  // namespace qel
