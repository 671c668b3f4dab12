/*
 * Drives particle systems by hand with a fixed time step, so counts, positions and vertex quads
 * can be compared after a known number of frames. A system is built from a property list fixture
 * or from an edited copy of one dictionary, stepped through update(), and then read through its
 * particle arrays or its quads. One test draws the quads in the shared GL context and reads the
 * pixels back, and another lets the director's scheduler do the stepping. The last test derives
 * its own system to check that births and quad passes go through the virtual hooks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ParticleGL.h"
#include "engine/base/PropertyList.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/TempDir.h"

using namespace engine;
using namespace particletest;

namespace {

// Sixty of these steps make about one second, which is the particle life in steady.plist, so a
// frame count reads as a share of a life: 30 frames are half of one.
constexpr float kFrame = 1.0f / 60.0f;

// No separator is put in between, so TEST_FIXTURES_DIR has to end with a slash.
std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "particles/" + name; }

// The map is returned by value, so a test may overwrite or erase entries without changing what the
// next test reads.
ValueMap steadyDictionary() { return FileUtils::getInstance()->getValueMapFromFile(fixture("steady.plist")); }

// Calls update() directly, so the system needs neither a parent nor onEnter() nor a running
// scheduler to advance.
void step(ParticleSystem* system, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) system->update(dt);
}

// The midpoint of two opposite corners is the centre even when the quad is rotated: tl (-4, 4) and
// br (4, -4) give (0, 0).
Vec2 quadCentre(const Quad& q) { return Vec2((q.tl.position.x + q.br.position.x) / 2, (q.tl.position.y + q.br.position.y) / 2); }

}  // namespace

TEST(ParticleSystem, EmitsWhatTheFileAsksForAndNeverMoreThanItsMaximum) {
    // Fixes the random sequence, so the variances drawn at birth repeat from run to run.
    seedRandom(7);
    ParticleSystemQuad* system = ParticleSystemQuad::create(fixture("steady.plist"));
    ASSERT_NE(system, nullptr);
    // Holds a reference for the rest of the test, since no parent node owns this system.
    RefPtr<ParticleSystemQuad> hold(system);
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(system->getLife(), 1.0f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.0f);  // max / life
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);

    // 30 frames at 50 particles a second give 25 births; the tolerance of 2 absorbs the fraction
    // carried from frame to frame and float rounding.
    step(system, 30);  // half a second: about half of them
    EXPECT_NEAR(system->getParticleCount(), 25, 2);
    step(system, 30);  // one second: about all of them
    EXPECT_GE(system->getParticleCount(), 48);
    EXPECT_LE(system->getParticleCount(), 50);
    // Both extremes start at the opposite end of the range, so the samples have to move them. The
    // 600 frames cover about ten particle lives, enough for births and deaths to overlap many
    // times.
    int most = 0, least = 50;
    for (int i = 0; i < 600; ++i) {
        system->update(kFrame);
        most = std::max(most, system->getParticleCount());
        least = std::min(least, system->getParticleCount());
    }
    EXPECT_EQ(most, 50);
    EXPECT_GE(least, 47);  // emission keeps up with the dying
    EXPECT_TRUE(system->isActive());

    // A long frame still cannot overfill.
    system->update(5.0f);
    // Five seconds at 50 a second would ask for 250 births, so the bound here comes from the
    // maximum and not from the rate.
    EXPECT_LE(system->getParticleCount(), 50);
}

// Emission lasts 0.5 s, which is 30 frames. The checks stand at 29 and 31 frames, one on either
// side, so rounding in the summed steps cannot tip them.
TEST(ParticleSystem, DurationStopsEmissionAndAutoRemoveLeavesTheParent) {
    ParticleSystemQuad* system = ParticleSystemQuad::create(fixture("radius_zlib.plist"));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.5f);
    Node* parent = Node::create();
    // The test holds the parent alone. The system belongs to it as a child, and removal at the end
    // may destroy the system.
    RefPtr<Node> holdParent(parent);
    parent->addChild(system);
    system->setAutoRemoveOnFinish(true);

    step(system, 29);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0);
    step(system, 2);
    EXPECT_FALSE(system->isActive());
    const int left = system->getParticleCount();
    // Particles outlive the emission that made them, so the system has finished emitting but not
    // finished playing.
    EXPECT_GT(left, 0);
    step(system, 5);
    EXPECT_LE(system->getParticleCount(), left);  // no new ones
    // Auto-removal waits for the last particle: with emission over and particles still alive, the
    // system stays a child.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The child count is tested before each update because the system may no longer exist once it
    // has left the parent. The limit of 40 frames ends the loop if removal does not happen.
    for (int i = 0; i < 40 && parent->getChildrenCount() > 0; ++i) system->update(kFrame);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(ParticleSystem, ResetAndStopControlEmission) {
    ParticleSystemQuad* system = ParticleSystemQuad::create(fixture("steady.plist"));
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystemQuad> hold(system);
    step(system, 30);
    ASSERT_GT(system->getParticleCount(), 0);
    // Stopping ends births but leaves the living particles to play out their lives, unlike
    // resetSystem() further down.
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    const int before = system->getParticleCount();
    step(system, 10);
    EXPECT_LT(system->getParticleCount(), before + 1);
    // With the 10 frames before, 70 frames have passed since the stop. That is longer than the
    // life of 60 frames, so even the youngest particle is dead.
    step(system, 60);
    EXPECT_EQ(system->getParticleCount(), 0);  // all died, none born
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getElapsed(), 0.0f);
    step(system, 30);
    EXPECT_GT(system->getParticleCount(), 20);
    // Resetting a running system drops its living particles at once, without any step in between.
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST(ParticleSystem, GravityAndRadiusModesMoveParticles) {
    ValueMap dict = steadyDictionary();
    dict["gravityy"] = -100.0;
    // A single particle makes index 0 the one to measure, and the life of 2 s set below keeps it
    // alive through the whole second of falling.
    dict["maxParticles"] = 1;
    dict["particleLifespan"] = 2.0;
    ParticleSystemQuad* falling = ParticleSystemQuad::create(dict);
    ASSERT_NE(falling, nullptr);
    RefPtr<ParticleSystemQuad> h1(falling);
    falling->setPositionType(ParticleSystem::PositionType::GROUPED);
    // Has to follow create(), which derives the rate as maximum / life: 1 / 2 gives one birth in
    // two seconds, too late for this test. At 600 a second a frame asks for 10 births, and the
    // maximum cuts them to one.
    falling->setEmissionRate(600);  // the one particle leaves in the first frame
    step(falling, 60);              // 1 s of gravity
    ASSERT_EQ(falling->getParticleCount(), 1);
    const float y = falling->getParticleData().posY[0];
    // Stepping frame by frame lands near the exact -100 * 1 / 2 = -50, not on it. Advancing speed
    // before position, for example, gives about -50.8 after 60 frames, hence the wide tolerance.
    EXPECT_NEAR(y, -50.0f, 2.0f);  // g t^2 / 2
    EXPECT_NEAR(falling->getParticleData().posX[0], 0.0f, 1e-4f);

    ParticleSystemQuad* circling = ParticleSystemQuad::create(fixture("radius_zlib.plist"));
    ASSERT_NE(circling, nullptr);
    RefPtr<ParticleSystemQuad> h2(circling);
    circling->setPositionType(ParticleSystem::PositionType::GROUPED);
    // 20 frames are a third of a second, still inside the 0.5 s of emission, so particles of
    // different ages are compared.
    step(circling, 20);
    ASSERT_GT(circling->getParticleCount(), 5);
    for (int i = 0; i < circling->getParticleCount(); ++i) {
        // Grouped positions are relative to the emitter, so the length of the vector is the radius
        // whatever angle the particle has reached.
        const float r = std::hypot(circling->getParticleData().posX[i], circling->getParticleData().posY[i]);
        EXPECT_NEAR(r, 30.0f, 1e-3f);  // the end radius -1 keeps the start radius
    }
}

TEST(ParticleSystem, PositionTypesDecideWhoFollowsTheEmitter) {
    // Expected quad centres in the emitter's own space, where quads are built. The particle is
    // born at world x 100, and the emitter ends at 150 + 30 = 180. FREE gives 100 - 180 = -80;
    // RELATIVE ignores the parent's move and gives 100 - 150 = -50; GROUPED moves along and stays
    // at 0.
    const std::pair<ParticleSystem::PositionType, Vec2> cases[] = {
        {ParticleSystem::PositionType::FREE, Vec2(-80, 0)},      // stays in the world
        {ParticleSystem::PositionType::RELATIVE, Vec2(-50, 0)},  // follows the parent only
        {ParticleSystem::PositionType::GROUPED, Vec2(0, 0)},     // follows the emitter
    };
    for (const auto& [type, expected] : cases) {
        SCOPED_TRACE(int(type));
        Node* parent = Node::create();
        RefPtr<Node> hold(parent);
        ValueMap dict = steadyDictionary();
        dict["maxParticles"] = 1;
        ParticleSystemQuad* system = ParticleSystemQuad::create(dict);
        ASSERT_NE(system, nullptr);
        parent->addChild(system);
        system->setPositionType(type);
        system->setEmissionRate(600);
        // The position must be set before the first step, because the place of birth is taken when
        // the particle is emitted.
        system->setPosition(100, 50);
        step(system, 2);
        ASSERT_EQ(system->getParticleCount(), 1);
        system->setPosition(150, 50);  // the emitter moves by 50
        parent->setPosition(30, 0);    // and its parent by 30
        // A step of zero neither ages nor moves the particle, but it rebuilds the quads against
        // the new transforms.
        system->update(0);
        const Vec2 c = quadCentre(system->getQuads()[0]);
        EXPECT_NEAR(c.x, expected.x, 1e-3f);
        EXPECT_NEAR(c.y, expected.y, 1e-3f);
    }
}

TEST(ParticleSystem, QuadsDrawInOneCallWhereTheParticlesAre) {
    ValueMap dict = steadyDictionary();
    // Only x varies, so the particles lie along a single row and the lit area has a known height.
    dict["sourcePositionVariancex"] = 20.0;
    ParticleSystemQuad* system = ParticleSystemQuad::create(dict);
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystemQuad> hold(system);
    system->setPosition(64, 64);
    EXPECT_EQ(system->getPosition(), Vec2(64, 64));
    drawFrame(system);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 0u);  // nothing lives yet: nothing queued

    // One particle life of stepping brings the system close to its 50 particles, and the draw
    // count below shows they share one call.
    step(system, 60);
    drawFrame(system);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1u);
    const auto frame = readFrame();
    // 8-pixel particles spread 20 either side of the emitter on one row: lit in that band only.
    int lit = 0, stray = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool on = at(frame, x, y).r > 0;
            // The half width of 24 is the spread of 20 plus half of an 8-pixel particle; the half
            // height is that half particle alone. The band holds 48 x 8 = 384 pixels, of which
            // more than 150 must be lit.
            const bool band = x >= 64 - 24 && x < 64 + 24 && y >= 64 - 4 && y < 64 + 4;
            if (on && band) ++lit;
            if (on && !band) ++stray;
        }
    }
    EXPECT_GT(lit, 150);
    EXPECT_EQ(stray, 0);
    EXPECT_EQ(at(frame, 64, 64).r, 255);  // the texture is opaque white inside its rim

    // The node's opacity fades the particles with the next step.
    system->setOpacity(0);
    system->update(0);
    drawFrame(system);
    EXPECT_EQ(readFrame()[size_t(64) * kWidth + 64].r, 0);
}

TEST(ParticleSystem, EmbeddedAndFileTexturesLoad) {
    for (const char* name : {"steady.plist", "radius_zlib.plist", "raw_png.plist"}) {
        SCOPED_TRACE(name);
        ParticleSystemQuad* system = ParticleSystemQuad::create(fixture(name));
        ASSERT_NE(system, nullptr);
        RefPtr<ParticleSystemQuad> hold(system);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture()->pixelsWide(), 8);
        // The decoded image is cached under the property list's path.
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(system->getPlistFile()), system->getTexture());
    }
    // The additive blend of the file is kept; the default one adapts to premultiplied textures.
    ParticleSystemQuad* additive = ParticleSystemQuad::create(fixture("radius_zlib.plist"));
    ASSERT_NE(additive, nullptr);
    RefPtr<ParticleSystemQuad> h1(additive);
    EXPECT_TRUE(additive->isBlendAdditive());
    EXPECT_FALSE(additive->isOpacityModifyRGB());
    ParticleSystemQuad* normal = ParticleSystemQuad::create(fixture("steady.plist"));
    RefPtr<ParticleSystemQuad> h2(normal);
    // Fading a premultiplied texture has to scale its colour along with its alpha, so this flag
    // goes with the adapted default blend and stays off for the additive one above.
    EXPECT_TRUE(normal->isOpacityModifyRGB());

    // A texture file beside the property list wins over the embedded image.
    testing_support::TempDir dir;
    // Opaque white, 4 x 4 pixels of 4 bytes. The size differs from the 8-pixel embedded image, so
    // the width alone tells which of the two was loaded.
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    Image image;
    ASSERT_TRUE(image.initWithRawData(px.data(), px.size(), 4, 4, Image::Format::RGBA8));
    ASSERT_TRUE(image.saveToFile(dir.file("spark.png")));
    // The copy still carries the embedded image data, so both sources are present and the test
    // really shows which one wins.
    ValueMap dict = steadyDictionary();
    dict["textureFileName"] = "spark.png";
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(dict, dir.file("spark.plist")));
    ParticleSystemQuad* fromFile = ParticleSystemQuad::create(dir.file("spark.plist"));
    ASSERT_NE(fromFile, nullptr);
    RefPtr<ParticleSystemQuad> h3(fromFile);
    EXPECT_EQ(fromFile->getTexture()->pixelsWide(), 4);
    // An image loaded from a file is cached under its own path, not under that of the property
    // list.
    EXPECT_EQ(fromFile->getTexture(), TextureCache::getInstance()->getTextureForKey(dir.file("spark.png")));
}

TEST(ParticleSystem, BrokenFilesAndMissingTexturesFailInitialisation) {
    const char* broken[] = {"malformed.plist",      "missing_texture.plist", "bad_image_data.plist",
                            "truncated_gzip.plist", "not_an_image.plist",    "zero_particles.plist",
                            "no_such_file.plist"};
    for (const char* name : broken) {
        // Both classes are tried on every name below, since each has its own create().
        SCOPED_TRACE(name);
        EXPECT_EQ(ParticleSystemQuad::create(fixture(name)), nullptr);
        EXPECT_EQ(ParticleSystem::create(fixture(name)), nullptr);
    }
    ValueMap dict = steadyDictionary();
    dict["maxParticles"] = ParticleSystem::kMaxParticles + 1;
    EXPECT_EQ(ParticleSystemQuad::create(dict), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create(ValueMap()), nullptr);
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(0), nullptr);
    // A texture name that climbs out of the folder is not followed.
    dict = steadyDictionary();
    // With the embedded image left in, the system could still get a texture and creation might
    // succeed for that reason.
    dict.erase("textureImageData");
    dict["textureFileName"] = "../particles/anything.png";
    EXPECT_EQ(ParticleSystemQuad::create(dict), nullptr);
    // Numbers that are not finite read as 0; a bad blend factor falls back to the default.
    dict = steadyDictionary();
    dict["particleLifespan"] = "nan";
    dict["blendFuncSource"] = 12345;
    ParticleSystemQuad* system = ParticleSystemQuad::create(dict);
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystemQuad> hold(system);
    EXPECT_EQ(system->getLife(), 0.0f);
    // The rate is maximum / life, so a life of 0 must be caught before the division; the result is
    // 0 and not infinity, and the steps below emit nothing.
    EXPECT_EQ(system->getEmissionRate(), 0.0f);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::premultiplied());
    step(system, 10);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST(ParticleSystem, CapacityGrowsAndResets) {
    ParticleSystemQuad* system = ParticleSystemQuad::create(fixture("steady.plist"));
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystemQuad> hold(system);
    step(system, 30);
    // Growing discards the living particles and derives the rate again: 200 / 1 s. The 30 frames
    // before make sure there was something to discard.
    EXPECT_TRUE(system->setTotalParticles(200));
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 200.0f);
    // The quad storage may be larger than the total, so it is checked as a lower bound.
    EXPECT_GE(system->getQuads().size(), 200u);
    step(system, 120);
    EXPECT_GT(system->getParticleCount(), 150);
    EXPECT_LE(system->getParticleCount(), 200);
    EXPECT_TRUE(system->setTotalParticles(10));  // smaller: only the total changes
    // Shrinking does not cut off living particles at once. After a full life the surplus has died,
    // and births stop at the new total of 10.
    step(system, 60);
    EXPECT_LE(system->getParticleCount(), 10);
    EXPECT_FALSE(system->setTotalParticles(0));
}

TEST(ParticleSystem, SchedulesItselfWhileInTheSceneGraph) {
    ParticleSystemQuad* system = ParticleSystemQuad::create(fixture("steady.plist"));
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystemQuad> hold(system);
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Entering the scene graph is what registers the update, so it is called directly here and no
    // scene is needed.
    system->onEnter();
    for (int i = 0; i < 30; ++i) scheduler->update(kFrame);
    EXPECT_GT(system->getParticleCount(), 20);
    system->onExit();
    const int count = system->getParticleCount();
    for (int i = 0; i < 30; ++i) scheduler->update(kFrame);
    // The count must be exactly the same: after onExit() there are no births and no deaths either,
    // as the whole system stands still.
    EXPECT_EQ(system->getParticleCount(), count);
}

namespace {

// A subclass hooking emission and the quad pass, as extended systems do.
class TintedSystem : public ParticleSystemQuad {
public:
    // A new object starts with one reference. On success it is handed to the pool, so the caller
    // must retain it to keep it; on failure it is released here and the caller gets null.
    static TintedSystem* create(const ValueMap& dict) {
        auto* s = new TintedSystem();
        if (s->initWithDictionary(dict)) {
            s->autorelease();
            return s;
        }
        s->release();
        return nullptr;
    }
    void initParticle(int index) override {
        // The base goes first because it fills in the colours that the next lines overwrite.
        ParticleSystemQuad::initParticle(index);
        particleData_.colorG[index] = 0;  // every particle starts without green
        // Without this the particle would start without green but drift back towards the file's
        // end colour as it ages.
        particleData_.deltaColorG[index] = 0;
        ++initialised;
    }
    void updateParticleQuads() override {
        ParticleSystemQuad::updateParticleQuads();
        ++quadPasses;
    }
    int initialised = 0;
    int quadPasses = 0;
};

}  // namespace

TEST(ParticleSystem, SubclassesHookEmissionAndTheQuadPass) {
    TintedSystem* system = TintedSystem::create(steadyDictionary());
    ASSERT_NE(system, nullptr);
    RefPtr<TintedSystem> hold(system);
    step(system, 60);
    // Holds only while nothing has died, as births are counted and deaths are not. The first
    // particle appears after the first frame and lives 1 s, so it is still alive at frame 60.
    EXPECT_EQ(system->initialised, system->getParticleCount());
    EXPECT_EQ(system->quadPasses, 60);
    ASSERT_GT(system->getParticleCount(), 0);
    const Color4B c = system->getQuads()[0].tl.color;
    EXPECT_EQ(c.g, 0);
    // Red untouched at 255 shows that the base initialisation ran and that the override changed
    // green alone.
    EXPECT_EQ(c.r, 255);
}
