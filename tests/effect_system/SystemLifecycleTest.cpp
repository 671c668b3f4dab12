// The per-particle storage, creation and binding, the system's switches and its life cycle.
#include <algorithm>

#include "SystemTestSupport.h"

using namespace systemtest;

// Walks the storage through its whole life: empty, allocated, copied within, released, and refused
// for a negative capacity. The array lists come from the QEL_PARTICLE macros, so an array added
// there is checked here without further work.
TEST(ParticleDataExtend, InitCopiesEveryArrayAndReleasesThemAll) {
    ParticleDataExtend data;
    EXPECT_EQ(data.allocatedArrays(), 0);
    ASSERT_TRUE(data.init(8));
    EXPECT_EQ(data.capacity, 8);
    EXPECT_EQ(data.allocatedArrays(), ParticleDataExtend::kArrayCount);

    float value = 1;
// Every array gets a different number, so a value taken from the wrong array does not match by
// chance. The unary plus makes decltype yield a plain value type instead of a reference.
#define FILL(name) data.name[5] = static_cast<decltype(+data.name[5])>(value++);
    QEL_PARTICLE_FLOAT_ARRAYS(FILL)
    QEL_PARTICLE_INT_ARRAYS(FILL)
    QEL_PARTICLE_MOTION_ARRAYS(FILL)
#undef FILL
    data.copyParticle(2, 5);
// The array's name is added to the message, since all expansions share one source line.
#define SAME(name) EXPECT_EQ(data.name[2], data.name[5]) << #name;
    QEL_PARTICLE_FLOAT_ARRAYS(SAME)
    QEL_PARTICLE_INT_ARRAYS(SAME)
    QEL_PARTICLE_MOTION_ARRAYS(SAME)
#undef SAME
    const float before = data.spin[5];
    // Copying a slot onto itself and slots outside 0 to 7 must leave the data alone.
    data.copyParticle(5, 5);
    data.copyParticle(5, 8);   // outside the capacity
    data.copyParticle(-1, 5);
    EXPECT_EQ(data.spin[5], before);

    data.release();
    EXPECT_EQ(data.allocatedArrays(), 0);
    EXPECT_EQ(data.capacity, 8);  // release leaves the capacity
    // A refused init must leave no arrays behind.
    EXPECT_FALSE(data.init(-1));
    EXPECT_EQ(data.allocatedArrays(), 0);
}

TEST_F(SystemTest, BindingGrowsTheCapacityToTheSetsAndAMissingSetLeavesASystemThatDoesNothing) {
    Data& set = makeSet("g\\l\\e", 20, 1.5f);
    setValue(set, Data::MaxParticles, 10);
    ParticleSystemQuadExtend* system = ParticleSystemQuadExtend::create();
    ASSERT_NE(system, nullptr);
    // Without a set the system starts with room for one particle; binding makes it grow.
    EXPECT_EQ(system->getTotalParticles(), 1);
    EXPECT_EQ(system->getAllocatedParticles(), 1);
    EXPECT_EQ(system->getDescription(), "<ParticleSystemQuadExtend | Tag = -1, Total Particles = 1>");

    EXPECT_TRUE(system->initWithExtendParticalDataNamePath("g\\l\\e"));
    EXPECT_EQ(system->getExtendParticleData(), &set);
    // The capacity comes from the set's total of 20, not from its MaxParticles value of 10.
    EXPECT_EQ(system->getTotalParticles(), 20);
    EXPECT_EQ(system->getAllocatedParticles(), 20);
    EXPECT_EQ(system->getParticleData().capacity, 20);
    EXPECT_EQ(system->getQuads().size(), 20u);
    // 20 quads of 6 indices each.
    EXPECT_EQ(system->getIndices().size(), 120u);
    EXPECT_FLOAT_EQ(system->getLife(), 1.5f);
    EXPECT_EQ(system->getPositionType(), ParticleSystemExtend::kPositionFree);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_NE(system->getTexture(), nullptr);
    update(system, 8);
    EXPECT_GT(system->getParticleCount(), 0);

    // An unknown path still gives a system. It remembers the path but has no set.
    ParticleSystemExtend* unbound = ParticleSystemExtend::createWithExtendParticalDataNamePath("no\\such\\set");
    ASSERT_NE(unbound, nullptr);
    EXPECT_EQ(unbound->getExtendParticleData(), nullptr);
    EXPECT_EQ(unbound->getBoundNamePath(), "no\\such\\set");
    update(unbound, 60);
    EXPECT_EQ(unbound->getParticleCount(), 0);
    // Not even the emitter time advances without a set.
    EXPECT_EQ(unbound->getElapsed(), 0.0f);

    EXPECT_EQ(ParticleSystemQuadExtend::createWithTotalParticles(0), nullptr);
    const int tooMany = ParticleSystemExtend::kMaxTotalParticles + 1;
    // Both ends of the range are refused with null: 0 here above, and one more than the maximum.
    EXPECT_EQ(ParticleSystemQuadExtend::createWithTotalParticles(tooMany), nullptr);
}

TEST_F(SystemTest, APropertyListSystemReadsTheFileButNeitherEmitsNorMoves) {
    const std::string file = std::string(TEST_FIXTURES_DIR) + "particles/steady.plist";
    ParticleSystemQuadExtend* system = ParticleSystemQuadExtend::create(file);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(system->getLife(), 1.0f);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.0f);
    EXPECT_FALSE(system->getPlistFile().empty());
    EXPECT_EQ(system->getExtendParticleData(), nullptr);
    scene->addChild(system);
    stepFrames(60);
    // Adding particles by hand gives none either, because there is no set to take their values
    // from.
    system->addParticles(0);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(ParticleSystemQuadExtend::create(std::string("particles/none.plist")), nullptr);
}

TEST_F(SystemTest, ErasingTheBoundSetUnbindsTheSystemSoItNeverReadsTheErasedSet) {
    // The two rounds erase in different ways: by path, which must unbind only the systems of that
    // set, and by clearing the manager, which must unbind all.
    for (bool wholeManager : {false, true}) {
        Data& set = makeSet("g\\l\\e");
        setValue(set, Data::MaxParticles, 20);
        makeSet("g\\l\\other");
        // The references keep both systems alive to the end of the round, independent of the
        // manager.
        engine::RefPtr<ParticleSystemQuadExtend> system(makeSystem("g\\l\\e"));
        engine::RefPtr<ParticleSystemQuadExtend> other(makeSystem("g\\l\\other"));
        update(system.get(), 10);
        const int live = system->getParticleCount();
        // Live particles are needed here, or the unchanged count further down would prove nothing.
        ASSERT_GT(live, 0);
        if (wholeManager) {
            effects()->clear();
            EXPECT_EQ(other->getExtendParticleData(), nullptr);
        } else {
            effects()->DeleteExtendParticleDataByPath("g\\l\\e");
            EXPECT_NE(other->getExtendParticleData(), nullptr);
        }
        EXPECT_EQ(system->getExtendParticleData(), nullptr);
        update(system.get(), 100);
        // Without a set the update stops altogether, so the particles are frozen: they neither age
        // nor die.
        EXPECT_EQ(system->getParticleCount(), live);
        drawFrame(system.get());  // the last quads still draw
        // There is nothing to compare afterwards; the call just has to return with no set bound.
        system->refreshBaseOptionsFromExtendParticleData();
    }
}

// Each emitter mode has a rotation flag of its own, and the setter and getter act on the one of
// the current mode. A refresh therefore has to take over the mode before it writes the flag.
TEST_F(SystemTest, TheRotationFlagFollowsTheEmitterMode) {
    Data& set = makeSet("g\\l\\e");
    set.emitterMode = ParticleSystemExtend::kRadiusMode;
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    EXPECT_FALSE(system->getRotationIsDir());
    system->setRotationIsDir(true);
    EXPECT_TRUE(system->getRotationIsDir());
    set.emitterMode = ParticleSystemExtend::kGravityMode;
    system->refreshBaseOptionsFromExtendParticleData();  // the set's false lands on gravity's flag
    EXPECT_FALSE(system->getRotationIsDir());
    set.emitterMode = ParticleSystemExtend::kRadiusMode;
    set.rotationIsDir = true;
    system->refreshBaseOptionsFromExtendParticleData();
    EXPECT_TRUE(system->getRotationIsDir());
}

TEST_F(SystemTest, TheSystemsInTheSceneGraphAreListedOnce) {
    makeSet("g\\l\\e");
    // Removing the child drops the scene's reference; this one keeps the system alive so that it
    // can be added again.
    engine::RefPtr<ParticleSystemQuadExtend> system(makeSystem("g\\l\\e"));
    auto count = [&] {
        // The list is fetched anew at each call, so the count reflects the latest add or remove.
        const auto& all = ParticleSystemExtend::getAllParticleSystems();
        return std::count(all.begin(), all.end(), system.get());
    };
    EXPECT_EQ(count(), 0);
    scene->addChild(system.get());
    EXPECT_EQ(count(), 1);
    scene->removeChild(system.get());
    EXPECT_EQ(count(), 0);
    scene->addChild(system.get());
    scene->removeChild(system.get());
    scene->addChild(system.get());
    // Entering a second time must not leave two entries.
    EXPECT_EQ(count(), 1);
}

TEST_F(SystemTest, ResetAndStopSetTheEmissionStateAndAStoppedSystemFinishesOnceEmpty) {
    Data& set = makeSet("g\\l\\e", 20, 0.5f);
    set.duration = 2;
    set.maxLoops = 3;
    set.loopForever = false;
    setValue(set, Data::MaxParticles, 20);
    setValue(set, Data::Speed, 64);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    int stops = 0, finishes = 0;
    system->setStopCallback([&] { ++stops; });
    system->setFinishCallback([&] { ++finishes; });
    scene->addChild(system);
    stepFrames(10);
    ASSERT_GT(system->getParticleCount(), 0);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(system->isPaused());
    // Stopping sets the state that the end of the last loop would leave: elapsed at the duration
    // of 2 and all 3 loops done. That keeps the emitter from starting another loop.
    EXPECT_EQ(system->getElapsed(), 2.0f);
    EXPECT_EQ(system->getLoopsDone(), 3);
    const int live = system->getParticleCount();
    // Copied before the step, because the array is updated in place.
    const float x = system->getParticleData().positionX[0];
    stepFrames(1);
    EXPECT_EQ(system->getParticleCount(), live);                 // nothing new ...
    EXPECT_NE(system->getParticleData().positionX[0], x);        // ... and the live ones move on
    // The particles live 0.5 s, which is 32 updates, so 40 more outlast the youngest.
    stepFrames(40);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(finishes, 0);  // the set does not remove finished systems
    EXPECT_EQ(system->getParent(), scene);
    stepFrames(10);
    // Further updates of a finished system must not report the stop again.
    EXPECT_EQ(stops, 1);

    // A reset has to undo every part of the stop: active, pause and finished flags, loop count and
    // emitter time.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_FALSE(system->isPaused());
    EXPECT_FALSE(system->isFinished());
    EXPECT_EQ(system->getLoopsDone(), 0);
    EXPECT_EQ(system->getElapsed(), 0.0f);
    stepFrames(5);
    EXPECT_GT(system->getParticleCount(), 0);  // the update runs again
    system->start();
    // start begins from an empty system; the particles of the run before do not carry over.
    EXPECT_EQ(system->getParticleCount(), 0);
    // Called through the interface, to show that a generic stop reaches the same code as
    // stopSystem.
    engine::PlayableProtocol* playable = system;
    playable->stop();
    EXPECT_FALSE(system->isActive());
}

TEST_F(SystemTest, CountedLoopsPauseAfterTheLastLoopAndFinishWhenTheLastParticleIsGone) {
    Data& set = makeSet("g\\l\\e", 20, 0.125f);
    set.duration = 0.25f;  // 16 updates of 1/64 s
    set.loopForever = false;
    set.maxLoops = 2;
    set.autoRemoveOnFinish = true;
    setValue(set, Data::MaxParticles, 4);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    // Finishing removes the system from the scene, which may hold the last other reference; the
    // checks after that need it alive.
    engine::RefPtr<ParticleSystemQuadExtend> hold(system);
    std::vector<std::string> calls;
    system->setStopCallback([&] { calls.push_back("stop"); });
    system->setFinishCallback([&] { calls.push_back("finish"); });
    scene->addChild(system);

    // After 16 updates the time is 16/64 = 0.25, equal to the duration but not past it, so the
    // loop is still open.
    stepFrames(16);
    EXPECT_EQ(system->getLoopsDone(), 0);
    stepFrames(1);  // the first loop ends: 17/64 s passed the duration
    EXPECT_EQ(system->getLoopsDone(), 1);
    // The time restarts at 0 and does not carry over the 1/64 s by which it passed the end, so
    // every loop takes 17 updates.
    EXPECT_EQ(system->getElapsed(), 0.0f);
    EXPECT_FALSE(system->isPaused());
    stepFrames(16);
    EXPECT_EQ(system->getLoopsDone(), 1);
    stepFrames(1);
    EXPECT_EQ(system->getLoopsDone(), 2);
    EXPECT_TRUE(system->isPaused());
    // Paused, the emitter time runs through the loop once more; loops done does not grow.
    stepFrames(16);
    // The particles live only 8 updates and are long gone, yet the system is not finished until
    // the emitter time passes the duration once more.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);
    stepFrames(1);
    EXPECT_EQ(system->getLoopsDone(), 2);
    // The stop is reported before the finish, and each just once.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "finish"}));
    EXPECT_EQ(system->getParent(), nullptr);  // removed: its set has autoRemoveOnFinish

    // In editor mode a finished system is hidden instead.
    effects()->editorMode = true;
    ParticleSystemQuadExtend* editor = makeSystem("g\\l\\e");
    scene->addChild(editor);
    // Two loops and the paused run take 3 * 17 = 51 updates, so 60 are enough to finish.
    stepFrames(60);
    EXPECT_TRUE(editor->isFinished());
    EXPECT_EQ(editor->getParent(), scene);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(SystemTest, ALoopingSystemWrapsItsEmitterTimeAndNeverFinishes) {
    Data& set = makeSet("g\\l\\e", 20, 0.1f);
    set.duration = 0.5f;
    setValue(set, Data::MaxParticles, 10);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 32);
    // 32/64 s is exactly representable, so the time can be compared without a tolerance.
    EXPECT_EQ(system->getElapsed(), 0.5f);
    update(system, 1);
    EXPECT_EQ(system->getElapsed(), 0.0f);
    update(system, 600);
    EXPECT_FALSE(system->isFinished());
    EXPECT_GT(system->getParticleCount(), 0);
    // A system that loops forever does not count its loops, even after 600 more updates, or about
    // 18 turns of 33.
    EXPECT_EQ(system->getLoopsDone(), 0);
}

TEST_F(SystemTest, TheGlobalPauseAndAnUnusableFrameStepChangeNothing) {
    Data& set = makeSet("g\\l\\e");
    setValue(set, Data::MaxParticles, 20);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    // These switches are static and act on every system, so the test has to turn the pause off
    // again before it goes on.
    ParticleSystemExtend::allPause_ = true;
    update(system, 10);
    EXPECT_EQ(system->getParticleCount(), 0);
    ParticleSystemExtend::pauseStepTime_ = 1;
    update(system, 1);
    EXPECT_EQ(system->getParticleCount(), 1);  // the step let through
    ParticleSystemExtend::allPause_ = false;
    const float elapsed = system->getElapsed();
    // A NaN or infinite step added to the emitter time would never leave it again, so such steps
    // have to be dropped before any time is added.
    for (float dt : {-1.0f, std::nanf(""), INFINITY}) system->update(dt);
    EXPECT_EQ(system->getElapsed(), elapsed);
    system->updateWithNoTime();
    EXPECT_EQ(system->getElapsed(), elapsed);
}

TEST_F(SystemTest, TextureAndBlendingFollowTheSetAndTheTexturesAlpha) {
    Data& set = makeSet("g\\l\\e");
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    engine::TextureProtocol* textured = system;
    EXPECT_EQ(textured->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("test/white.png"));
    EXPECT_TRUE(system->isOpacityModifyRGB());  // premultiplied texture, premultiplied blending
    EXPECT_EQ(textured->getBlendFunc(), engine::BlendFunc::premultiplied());

    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    EXPECT_FALSE(system->isOpacityModifyRGB());
    // Turning additive off picks the blending that fits the texture's alpha, here premultiplied,
    // and not a fixed default.
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::premultiplied());

    // A texture without premultiplied alpha switches the default to straight alpha blending.
    const uint8_t pixels[4] = {255, 255, 255, 255};
    // The last argument marks the pixel as not premultiplied. The test's own reference keeps the
    // texture valid for the comparison at the end.
    engine::RefPtr<engine::Texture2D> straight(
        engine::Texture2D::createWithData(pixels, engine::PixelFormat::RGBA8888, 1, 1, false));
    textured->setTexture(straight.get());
    EXPECT_EQ(system->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
    EXPECT_FALSE(system->isOpacityModifyRGB());

    // A missing texture leaves the one there.
    set.textureName = "test/none.png";
    system->refreshBaseOptionsFromExtendParticleData();
    // The refresh finds no texture under the new name, and a system that lost its old one could no
    // longer draw.
    EXPECT_EQ(system->getTexture(), straight.get());
}
