/*
 * Creates render targets for captures and saves them, making sure each completion is called once.
 * A pending list holds every capture until it is delivered, either by the save's callback, by a
 * task on the engine thread when there is no target, or by the director's purge hook.
 */
#include "engine/nodes/Capture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct PendingCapture {
    std::string path;
    CaptureDone done;
    bool written = false;
    bool delivered = false;
};

std::vector<std::shared_ptr<PendingCapture>>& pendingCaptures() {
    static std::vector<std::shared_ptr<PendingCapture>> list;
    return list;
}

void deliver(const std::shared_ptr<PendingCapture>& capture) {
    if (capture->delivered) return;
    // Marked and unlisted before the callback runs, so a callback that starts another capture or
    // triggers a purge cannot deliver this one twice.
    capture->delivered = true;
    auto& list = pendingCaptures();
    list.erase(std::remove(list.begin(), list.end(), capture), list.end());
    if (capture->done) capture->done(capture->path, capture->written);
}

void deliverAllPending() {
    std::vector<std::shared_ptr<PendingCapture>> list;
    // Swapped out first because deliver() erases from the shared list and callbacks may add to it,
    // which would upset the loop.
    list.swap(pendingCaptures());
    for (const auto& capture : list) deliver(capture);
}

}  // namespace

RenderTexture* createCaptureTarget(int side) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer && renderer->isInFrame()) {
        log("Capture: a capture cannot be made while a frame is drawn");
        return nullptr;
    }
    return RenderTexture::create(side, side, PixelFormat::RGBA8888, RenderTexture::DepthStencil::Depth24Stencil8);
}

bool saveCapture(RenderTexture* target, const std::string& path, CaptureDone done) {
    // A static initialiser runs once, so the hook is registered with the first save only.
    static const bool hooked = [] {
        Director::getInstance()->addPurgeHook(deliverAllPending);
        return true;
    }();
    (void)hooked;
    auto capture = std::make_shared<PendingCapture>();
    capture->path = path;
    capture->done = std::move(done);
    pendingCaptures().push_back(capture);
    if (!target) {
        // Reported at the next frame step like every other outcome.
        runOnEngineThread([capture] { deliver(capture); });
        return false;
    }
    const bool written = target->saveToFile(path, true, [capture](RenderTexture*, const std::string&, bool ok) {
        capture->written = ok;
        deliver(capture);
    });
    // Stored here as well, so a purge that comes before the save's callback reports the true
    // result.
    capture->written = written;
    return written;
}

}  // namespace engine
