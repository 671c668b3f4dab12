/*
 * Sets up the one GL context of a test program and offers helpers to draw frames, read pixels,
 * build quads and images and capture log lines. Registration happens during static initialisation;
 * googletest then creates the context before the first test, makes it current before each one and
 * destroys it after the last. The drawing and reading helpers work on whatever context is current.
 */
#include "support/GLTestSupport.h"

#include <GLES2/gl2.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"

namespace testing_support {
namespace {

// A static inside a function is built on first use, so it does not depend on the order in which
// globals are initialised.
std::unique_ptr<engine::EglContext>& contextHolder() {
    static std::unique_ptr<engine::EglContext> holder;
    return holder;
}

// googletest runs SetUp once before all tests and TearDown once after them.
class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        contextHolder() = engine::EglContext::create(kWidth, kHeight);
        ASSERT_TRUE(contextHolder()) << "no headless EGL context";
    }
    void TearDown() override {
        // The caches go first, while the context that their GL objects belong to still exists.
        engine::TextureCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        contextHolder().reset();
    }
};

// Makes the context current before each test, whatever the one before left current.
class MakeCurrent : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (contextHolder()) contextHolder()->makeCurrent();
    }
};

// The initialiser runs before main, early enough for RUN_ALL_TESTS to see both objects. googletest
// takes ownership of them, so they are not deleted here.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new GLEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new MakeCurrent());
    return true;
}();

}  // namespace

// Valid only between the environment's SetUp and TearDown; outside that span the holder is empty.
engine::EglContext& glContext() { return *contextHolder(); }

void useSurfaceSize(int width, int height) {
    engine::EglContext& context = glContext();
    if (context.pixelSize() != engine::Size(width, height)) context.resize(width, height);
}

engine::Mat4 screenProjection(int width, int height) {
    return engine::Mat4::orthographic(0, float(width), 0, float(height), -1024, 1024);
}

void drawNodeFrame(engine::Renderer& renderer, engine::Node* node, int width, int height, const engine::Color4F& clear) {
    renderer.setViewport(0, 0, width, height);
    renderer.beginFrame(clear, screenProjection(width, height));
    if (node) node->visit(&renderer, engine::Mat4(), 0);
    renderer.endFrame();
}

engine::Color4B readPixel(int x, int y) {
    // If glReadPixels fails it leaves the buffer alone, so the result is then transparent black
    // and not random memory.
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

std::vector<engine::Color4B> readPixels(int width, int height) {
    std::vector<engine::Color4B> pixels(size_t(width) * size_t(height));
    // RGBA rows are always a multiple of 4 bytes, so this matters only if other code has set a
    // larger alignment, which would pad the rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Positions have y pointing up and texture coordinates have v pointing down, so the top corners
// pair y1 with v = 0.
engine::Quad makeQuad(float x0, float y0, float x1, float y1, engine::Color4B color) {
    engine::Quad q;
    q.tl = {engine::Vec3(x0, y1, 0), color, engine::Vec2(0, 0)};
    q.bl = {engine::Vec3(x0, y0, 0), color, engine::Vec2(0, 1)};
    q.tr = {engine::Vec3(x1, y1, 0), color, engine::Vec2(1, 0)};
    q.br = {engine::Vec3(x1, y0, 0), color, engine::Vec2(1, 1)};
    return q;
}

engine::Image makeImage(int w, int h, const std::function<engine::Color4B(int x, int y)>& pixel) {
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = pixel(x, y);
            // Rows are packed without gaps: with w = 4, pixel (1, 2) starts at byte (2 * 4 + 1) *
            // 4 = 36.
            uint8_t* p = &bytes[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    engine::Image image;
    image.initWithRawData(bytes.data(), bytes.size(), w, h, engine::Image::Format::RGBA8);
    return image;
}

engine::Image solidImage(int w, int h, engine::Color4B color) {
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = color.r;
        bytes[i + 1] = color.g;
        bytes[i + 2] = color.b;
        bytes[i + 3] = color.a;
    }
    engine::Image image;
    image.initWithRawData(bytes.data(), bytes.size(), w, h, engine::Image::Format::RGBA8);
    return image;
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, so the object must stay at the same address until
    // its destructor removes the sink.
    engine::setLogSink([this](const std::string&, const std::string& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() { engine::setLogSink(engine::LogSink()); }

// Looks within single lines, so text that is spread over two log calls is not found.
bool LogCapture::contains(const std::string& text) const {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testing_support
