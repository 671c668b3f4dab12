#pragma once
// Captures: a node drawn into a square render texture and written as a PNG file, with a
// completion that tells whether the file was written.
//
//   RefPtr<RenderTexture> target(createCaptureTarget(512));   // null inside a frame or without GL
//   target->beginWithClear(1, 1, 1, 1);
//   target->visitNode(layer);
//   target->end();
//   saveCapture(target.get(), path, [](const std::string& path, bool written) { ... });
//
// The file is written at once (atomically: a failed write keeps the file that was there) and the
// completion follows at the next frame step on the engine thread. It runs exactly once: a
// completion still waiting when the director shuts down is delivered by the shut-down. A
// completion holds only what the caller put in it; one that refers to a scene must check that the
// scene still lives.
#include <functional>
#include <string>

namespace engine {

class RenderTexture;

using CaptureDone = std::function<void(const std::string& path, bool written)>;

// A target of side x side RGBA pixels with a 24-bit depth and 8-bit stencil buffer, drawn into
// at once; null when one cannot be made now (while a frame is drawn, or without a GL context).
RenderTexture* createCaptureTarget(int side);

// Writes the target as an upright PNG with alpha at path and arranges the completion. Answers
// whether the file was written.
bool saveCapture(RenderTexture* target, const std::string& path, CaptureDone done);

}  // namespace engine
