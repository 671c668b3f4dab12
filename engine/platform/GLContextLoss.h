#pragma once
// When the GL context goes away (the Android view's surface is destroyed, the desktop host closes
// its pbuffer or window), every GL name the engine holds belongs to a dead context. A new context
// would reuse those numbers for other objects, so the engine forgets them: programs link again
// on their next use, the renderer and the GL state cache start afresh, and cached textures and
// font atlases are dropped (their contents died with the context; what a scene still holds is
// rebuilt when the scene is opened again).
namespace engine {

void forgetGLContextObjects();

}  // namespace engine
