/*
 * Gives the capture and timelapse tests a plain paper texture, a picture opened as the natives'
 * current scene, and helpers to colour cells, compare colours and read results back. SetUp has the
 * paper on disk and on the search path before open() loads a scene. colour() works on the scene
 * that open() stored, so it must come after it. open() ends by clearing the recorded Java calls,
 * so completedPaths() returns just what the test caused afterwards.
 */
#include "CaptureTestSupport.h"

#include <cstdlib>

#include "engine/storage/FileUtils.h"
#include "shell/HostClasses.h"
#include "shell/SceneGlobals.h"
#include "support/GLTestSupport.h"

namespace capturetest {

const std::vector<std::string> kRows = {"1 1 2 2", "1 3 3 2", "4 4 0 1", "4 4 1 1"};
const std::vector<std::string> kColours = {"FF0000", "FFFF00", "00FF00", "0000FF"};

::testing::AssertionResult colourNear(engine::Color4B c, int r, int g, int b, int a, int tolerance) {
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance &&
        std::abs(c.a - a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // The casts to int make the stream print channel values as numbers; 8-bit values would come
    // out as characters.
    return ::testing::AssertionFailure() << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", "
                                         << int(c.a) << "), expected (" << r << ", " << g << ", " << b << ", " << a
                                         << ") within " << tolerance;
}

void CaptureTest::SetUp() {
    TileTest::SetUp();
    engine::FileUtils::getInstance()->createDirectory(paperDir.path() + "tex");
    writePaper([](int, int) { return engine::Color4B(0, 0, 0, 255); });
    engine::FileUtils::getInstance()->addSearchPath(paperDir.path(), true);
}

void CaptureTest::writePaper(const std::function<engine::Color4B(int x, int y)>& pixel) {
    engine::Image paper = testing_support::makeImage(64, 64, pixel);
    ASSERT_TRUE(paper.saveToFile(paperDir.path() + "tex/def_.png", false));
}

void CaptureTest::open(const std::vector<std::string>& rows, const std::vector<std::string>& colours,
                       const std::string& saveName) {
    // The file is named after saveName, so a second picture opened under another name does not
    // overwrite the first one's file.
    scene = openScene(writePicture(saveName + ".txt", tiletest::pictureText(rows, colours)), saveName);
    ASSERT_TRUE(scene && scene->hasGrid());
    _gameMainScene = scene;
    java->clearCalls();
}

void CaptureTest::colour(int k, int r, int c) {
    scene->setClickColor(k);
    ASSERT_TRUE(scene->colourPlace_(r + kOffset, c + kOffset)) << "cell " << r << ", " << c;
}

std::vector<std::string> CaptureTest::completedPaths() const {
    std::vector<std::string> paths;
    for (const auto& call : java->callsTo("onPictureComplete")) {
        EXPECT_EQ(call.classPath, qel::kHostActivityClass);
        EXPECT_EQ(call.descriptor, "(Ljava/lang/String;)V");
        // A call without arguments still adds an entry, so the result has as many paths as there
        // were calls.
        paths.push_back(call.args.empty() ? std::string() : call.args[0].asString());
    }
    return paths;
}

engine::Image CaptureTest::readPng(const std::string& path) {
    engine::Image image;
    image.initWithImageFile(path);
    return image;
}

}  // namespace capturetest
