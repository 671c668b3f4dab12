// Natives of the desktop host's org.qel.desktop.DesktopGame: the assets the build makes beside
// the checked-in ones, what the launcher reads of the open tile picture for its report and its
// headless colouring, and the off-screen frame buffer it binds around each drawFrame call to
// write the timelapse frames as PNG files. A phone's host has none of this (its video encoder's
// surface takes the frames), so the phone's build leaves this file out.
#include <jni.h>

#include <memory>
#include <vector>

#include "engine/direct/FrameBuffer.h"
#include "engine/platform/JniBridge.h"
#include "engine/storage/FileUtils.h"
#include "shell/TilePictureReport.h"

namespace {

// The frame buffer of the timelapse frames; made at the first bind, freed by releaseVideoFrame.
std::unique_ptr<engine::direct::FrameBuffer>& videoFrame() {
    static std::unique_ptr<engine::direct::FrameBuffer> frame;
    return frame;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopGame_addAssetsSearchPath(JNIEnv* env, jclass, jstring dir) {
    const std::string path = engine::jniToUtf8(env, dir);
    if (!path.empty()) engine::FileUtils::getInstance()->addSearchPath(path);
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopGame_pictureReport(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatTilePictureReport(qel::reportTilePicture()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopGame_openTiles(JNIEnv* env, jclass, jint colour) {
    const std::vector<engine::Vec2> points = qel::openTileFramePositions(colour);
    std::vector<float> flat;
    flat.reserve(points.size() * 2);
    for (const engine::Vec2& p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    return engine::jniNewFloatArray(env, flat);
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopGame_bindVideoFrame(JNIEnv*, jclass, jint width,
                                                                           jint height) {
    std::unique_ptr<engine::direct::FrameBuffer>& frame = videoFrame();
    if (!frame || frame->width() != width || frame->height() != height) {
        frame.reset();
        frame = std::make_unique<engine::direct::FrameBuffer>(width, height);
    }
    if (!frame->valid()) return JNI_FALSE;
    frame->bind();
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopGame_writeVideoFrame(JNIEnv* env, jclass, jstring path) {
    std::unique_ptr<engine::direct::FrameBuffer>& frame = videoFrame();
    if (!frame) return JNI_FALSE;
    frame->unbind();
    const std::string file = engine::jniToUtf8(env, path);  // null: "", nothing written
    return !file.empty() && frame->writePng(file) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopGame_releaseVideoFrame(JNIEnv*, jclass) { videoFrame().reset(); }

}  // extern "C"
