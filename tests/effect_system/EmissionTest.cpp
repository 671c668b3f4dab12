// Emission counts over stepped frames, the emission areas, the angle fan, and the time lines that
// drive a particle's speed, direction, colour and size.
#include <cmath>
#include <set>

#include "SystemTestSupport.h"

using namespace systemtest;

namespace {

// The angle comes out in degrees from -180 to 180, counter-clockwise from the positive x axis, so
// an expected direction near 180 would jump in sign. The fan test stays between 60 and 100.
float degreesOf(float x, float y) { return std::atan2(y, x) * 180.0f / 3.14159265f; }

// The updates (from 1) in which the live count grew.
std::vector<int> growthUpdates(ParticleSystemExtend* system, int updates) {
    // Only the net change of an update is seen: if as many particles die as are born in it, the
    // update is not listed. Callers therefore choose lives that keep births and deaths of the
    // watched span in different updates.
    std::vector<int> grew;
    for (int u = 1; u <= updates; ++u) {
        const int before = system->getParticleCount();
        system->update(kStep);
        if (system->getParticleCount() > before) grew.push_back(u);
    }
    return grew;
}

}  // namespace

TEST_F(SystemTest, ContinuousEmissionForcesOneParticleAtTimeZeroAndFollowsTheLimit) {
    // One particle per 100 s: the first update still emits one.
    Data& slow = makeSet("g\\l\\slow", 20, 100.0f);
    // The rate is the limit divided by the life, here 1 / 100 s = 0.01 a second. The 61 updates
    // below cover less than a second, far too little to earn a second particle.
    setValue(slow, Data::MaxParticles, 1);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\slow");
    update(system, 1);
    EXPECT_EQ(system->getParticleCount(), 1);
    update(system, 60);
    EXPECT_EQ(system->getParticleCount(), 1);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 0.01f);

    // Limit 16 over a life of 1 s: one particle each 1/16 s, four updates of credit; the forced
    // first one leaves a debt that the next update clears to 0.
    Data& steady = makeSet("g\\l\\steady", 40, 1.0f);
    setValue(steady, Data::MaxParticles, 16);
    system = makeSystem("g\\l\\steady");
    // In update 1 the forced particle costs 4/64 s against 1/64 s of credit. Update 2 brings the
    // debt back to 0, updates 3 to 6 earn 4/64 s, and from then on a particle comes every four
    // updates: 6, 10, 14.
    EXPECT_EQ(growthUpdates(system, 16), (std::vector<int>{1, 6, 10, 14}));
    // 216 updates are more than three lives, so births and deaths balance around the limit of 16.
    // The set has 40 slots, so it is the rate and not the room that holds the count there, give or
    // take one particle.
    update(system, 200);
    EXPECT_GE(system->getParticleCount(), 15);
    EXPECT_LE(system->getParticleCount(), 17);

    // No type-0 line: nothing, ever.
    Data& none = makeSet("g\\l\\none");
    none.timeLines.erase(Data::MaxParticles);
    system = makeSystem("g\\l\\none");
    update(system, 100);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(SystemTest, TheCountFactorScalesTheLimitAndBurstsFillToIt) {
    Data& set = makeSet("g\\l\\e", 20, 10.0f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 15);
    ParticleSystemExtend::setTotalParticleCountFactor(0.5f);  // 7.5 truncated
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 1);
    EXPECT_EQ(system->getParticleCount(), 7);
    // A factor that is not a number must give a limit of 0, not a huge or undefined count. Three
    // updates are run so that a merely delayed burst would show as well.
    ParticleSystemExtend::setTotalParticleCountFactor(std::nanf(""));
    system->resetSystem();
    update(system, 3);
    EXPECT_EQ(system->getParticleCount(), 0);
    // 15 x 1e30 is far beyond the range of an int, so the product has to be limited before it can
    // serve as a count. The 20 slots of the set are what remains.
    ParticleSystemExtend::setTotalParticleCountFactor(1e30f);  // capped by the slots
    system->resetSystem();
    update(system, 1);
    EXPECT_EQ(system->getParticleCount(), 20);
}

TEST_F(SystemTest, BurstsWithoutAnIntervalComeEveryUpdateThatFindsRoom) {
    Data& set = makeSet("g\\l\\e", 8, 10.0f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 3);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    std::vector<int> counts;
    for (int u = 0; u < 4; ++u) {
        system->update(kStep);
        counts.push_back(system->getParticleCount());
    }
    // Without a burst interval the limit is the size of one burst, not a ceiling on the live
    // count: 3, then 6, then only 2 of the next 3 fit into the 8 slots, then none. The life of 10
    // s keeps any slot from coming free.
    EXPECT_EQ(counts, (std::vector<int>{3, 6, 8, 8}));
}

TEST_F(SystemTest, BurstIntervalsCountFromTheLastBurstThatFoundRoom) {
    struct Case {
        float interval;
        float life;
        std::vector<int> bursts;
    };
    const Case cases[] = {
        // The timer starts at 0 and grows by 1/64 a quiet update: 0.5 s is reached in update 33.
        {0.5f, 0.25f, {33, 66, 99}},
        // An interval of 0: every update with room (the particles live two updates).
        {0.0f, 2 * kStep, {1, 3, 5, 7, 9}},
    };
    for (const Case& c : cases) {
        // Slots and burst size are both 3, so a burst finds room only once the previous one has
        // died. That makes every burst visible as growth from 0 to 3.
        Data& set = makeSet("g\\l\\e", 3, c.life);
        set.continuousEmission = false;
        set.duration = 10;  // no loop's end (which sets the burst timer back) in the way
        setValue(set, Data::MaxParticles, 3);
        setValue(set, Data::BurstInterval, c.interval);
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
        // The run ends with the last expected burst, so the list has to match exactly up to that
        // update, while nothing is said about later ones. After the burst in update 33 the timer
        // counts from 0 again, which gives 66 and 99.
        EXPECT_EQ(growthUpdates(system, c.bursts.back()), c.bursts) << c.interval;
    }
}

TEST_F(SystemTest, PausedEmissionStopsNewParticlesEmitterEventsAndLoopsButNotMotion) {
    Data& set = makeSet("g\\l\\e", 20, 2.0f);
    // A loop is 16 updates long and the event at 50 % falls in update 8. Stopping after 20 updates
    // leaves one loop done and one event fired, with the second loop's event still ahead.
    set.duration = 0.25f;
    set.loopForever = false;
    set.maxLoops = 5;
    setValue(set, Data::MaxParticles, 20);
    setValue(set, Data::Speed, 64);
    set.emitterEvents.push_back(cc::EventData());
    set.emitterEvents.back().type = 4;
    set.emitterEvents.back().time = 50;
    int fired = 0;
    effects()->eventHandlers[4] = [&](int, const std::string&, int, float, const std::string&, engine::Node*,
                                      engine::Node*, float, float) { ++fired; };
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(system->getLoopsDone(), 1);
    system->pauseEmissions();
    // The life of 2 s is 128 updates and the whole test runs 70, so no particle dies. The count
    // can then be compared exactly over the pause.
    const int live = system->getParticleCount();
    const float x = system->getParticleData().positionX[0];
    // 40 updates would be enough for more loops and events if the emitter's clock still ran, so
    // the unchanged counters below show that it stands still.
    update(system, 40);
    EXPECT_EQ(system->getParticleCount(), live);
    EXPECT_GT(system->getParticleData().positionX[0], x);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(system->getLoopsDone(), 1);
    system->resumeEmissions();
    // The rate is 20 / 2 s = 10 a second, so 10 updates (about 0.16 s) are enough for at least one
    // new particle.
    update(system, 10);
    EXPECT_GT(system->getParticleCount(), live);
}

TEST_F(SystemTest, ADeadParticlesSlotTakesTheLastLiveParticle) {
    // One particle an update, each faster than the one before (the speed line rises 100 points a
    // second per update), each living four updates.
    Data& set = makeSet("g\\l\\e", 4, 4 * kStep);
    // 4 particles over a life of 4/64 s make a rate of 64 a second, exactly one an update.
    setValue(set, Data::MaxParticles, 4);
    setLine(set, Data::Speed, {{0, 0}, {100, 6400}});
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    const ParticleDataExtend& p = system->getParticleData();
    auto speeds = [&] {
        std::vector<float> v;
        // Only the slots below the live count hold live particles, so the loop must not run over
        // the whole array. The order of the result is the slot order, which is what this test is
        // about.
        for (int i = 0; i < system->getParticleCount(); ++i) v.push_back(p.velocityX[i]);
        return v;
    };
    update(system, 3);
    EXPECT_EQ(speeds(), (std::vector<float>{0, 100, 200}));
    update(system, 1);  // the fourth is born in slot 3; the first dies and the fourth takes its slot
    EXPECT_EQ(speeds(), (std::vector<float>{300, 100, 200}));
    update(system, 1);
    // The same again one update later: the particle of speed 400 is born in slot 3, the one of
    // speed 100 in slot 1 dies, and the last live one moves into slot 1. Slot order is therefore
    // not birth order.
    EXPECT_EQ(speeds(), (std::vector<float>{300, 400, 200}));
}

TEST_F(SystemTest, AnEvenSpreadFansTheParticlesOfOneEmission) {
    Data& set = makeSet("g\\l\\e", 3, 10.0f);
    set.continuousEmission = false;
    set.evenAngleSpread = true;
    setValue(set, Data::MaxParticles, 3);
    setValue(set, Data::Angle, 90);
    setValue(set, Data::SpreadHalfWidth, 30);
    setValue(set, Data::Speed, 100);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 1);
    const ParticleDataExtend& p = system->getParticleData();
    ASSERT_EQ(system->getParticleCount(), 3);
    // The fan starts at 90 - 30 = 60 degrees and steps by the full width divided by the count, 60
    // / 3 = 20. The upper edge at 120 degrees gets no particle.
    const float expected[3] = {60, 80, 100};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(degreesOf(p.velocityX[i], p.velocityY[i]), expected[i], 1e-3) << i;
        EXPECT_NEAR(std::hypot(p.velocityX[i], p.velocityY[i]), 100, 1e-3);
    }
}

TEST_F(SystemTest, SharedStartColoursHoldWithinOneEmissionAndAreDrawnAfreshForTheNext) {
    Data& set = makeSet("g\\l\\e", 8, 10.0f);
    set.continuousEmission = false;
    set.sharedStartColor = true;
    set.colorMode = 1;
    setValue(set, Data::MaxParticles, 4);
    // The cast relies on eight line types following StartRed without a gap.
    for (int k = 0; k < 8; ++k) setValue(set, static_cast<Type>(Data::StartRed + k), 128);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    // Two updates give two bursts of four, in slots 0 to 3 and 4 to 7. The slots keep that order
    // because nothing dies within the life of 10 s.
    update(system, 2);
    const ParticleDataExtend& p = system->getParticleData();
    ASSERT_EQ(system->getParticleCount(), 8);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(p.green[i], p.green[0]);
    for (int i = 5; i < 8; ++i) EXPECT_EQ(p.green[i], p.green[4]);
    EXPECT_NE(p.green[0], p.green[4]);
    EXPECT_EQ(p.greenStep[0], 0.0f);  // colour mode 1: no change
}

TEST_F(SystemTest, EmissionAreasPlaceParticlesInsideOrOnTheirOutline) {
    cc::ParticleCustomCreateZoneData zone;
    zone.name = "dots";
    zone.offsetX = 10;
    zone.offsetY = 20;
    // Each point packs x into the high 16 bits and y into the low 16. The offset is taken off x,
    // but y is subtracted from the offset, which flips the axis: (14, 24) becomes (14 - 10, 20 -
    // 24) = (4, -4), and (2, 0) becomes (-8, 20).
    zone.points = {int32_t((10u << 16) | 20u), int32_t((14u << 16) | 24u), int32_t((2u << 16) | 0u)};
    effects()->createZones["dots"] = zone;
    struct Case {
        int shape;
        bool edge;
        float width, height;
        const char* zone;
    };
    // Shape 0 is a rectangle, 1 an ellipse and 2 a named list of points. The cases with a missing
    // zone, an unknown shape 5 and an ellipse of no width check that such input still emits all
    // 200 particles at defined places.
    const Case cases[] = {{0, false, 100, 40, ""}, {0, true, 100, 40, ""}, {1, true, 100, 40, ""},
                          {1, false, 100, 40, ""}, {2, false, 0, 0, "dots"},  {2, false, 0, 0, "missing"},
                          {5, false, 100, 40, ""}, {1, true, 0, 40, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << (c.edge ? " outline" : "") << " " << c.width);
        Data& set = makeSet("g\\l\\e", 200, 10.0f);
        set.continuousEmission = false;
        set.emitShape = c.shape;
        set.emitOnEdge = c.edge;
        set.createZoneName = c.zone;
        setValue(set, Data::MaxParticles, 200);
        setValue(set, Data::AreaWidth, c.width);
        setValue(set, Data::AreaHeight, c.height);
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
        update(system, 1);
        const ParticleDataExtend& p = system->getParticleData();
        ASSERT_EQ(system->getParticleCount(), 200);
        const float hw = c.width / 2, hh = c.height / 2;
        std::set<std::pair<float, float>> seen;
        // Set once the particles are seen to use the area. Without it, a system that put
        // everything at the centre would pass the bounds checks of the filled shapes.
        bool spread = false;
        for (int i = 0; i < 200; ++i) {
            const float x = p.positionX[i], y = p.positionY[i];
            // Equal to the previous position means the particle has not moved yet, so the checks
            // below see the place of birth.
            EXPECT_EQ(x, p.previousX[i]);
            seen.insert({x, y});
            if (c.shape == 0) {
                EXPECT_LE(std::fabs(x), hw);
                EXPECT_LE(std::fabs(y), hh);
                if (c.edge) {
                    EXPECT_TRUE(std::fabs(x) == hw || std::fabs(y) == hh) << x << ", " << y;
                }
                spread = spread || std::fabs(x) > hw * 0.8f;
            } else if (c.shape == 1 && hw > 0) {
                // The ellipse equation: r is 1 on the outline, less inside and more outside. The
                // small tolerances below allow for float rounding.
                const float r = x * x / (hw * hw) + y * y / (hh * hh);
                if (c.edge) {
                    EXPECT_NEAR(r, 1.0f, 1e-4);
                }
                EXPECT_LE(r, 1.0001f);
                spread = spread || (c.edge ? true : r < 0.5f);
            } else if (c.shape == 1) {
                EXPECT_EQ(x, 0.0f);  // no width: on the vertical axis
                EXPECT_LE(std::fabs(y), hh);
                spread = true;
            } else if (std::string(c.zone) == "dots") {
                EXPECT_TRUE((x == 0 && y == 0) || (x == 4 && y == -4) || (x == -8 && y == 20)) << x << ", " << y;
                // Plain assignment is enough here, as `seen` only grows and the check above admits
                // just three places. The result is true once each point of the zone has been
                // drawn.
                spread = seen.size() == 3;
            } else {
                EXPECT_EQ(x, 0.0f);  // no usable zone or no such shape: the centre
                EXPECT_EQ(y, 0.0f);
                spread = true;
            }
        }
        EXPECT_TRUE(spread);
    }
}

TEST_F(SystemTest, TheSpeedScaleAndTheTurnLineMoveAndSteerTheParticles) {
    Data& set = makeSet("g\\l\\e", 4, 10.0f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 1);
    setValue(set, Data::Speed, 64);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    const ParticleDataExtend* p = &system->getParticleData();
    update(system, 1);
    EXPECT_FLOAT_EQ(p->positionX[0], 1.0f);  // 64 points a second for 1/64 s, at 100 %
    EXPECT_FLOAT_EQ(p->previousX[0], 0.0f);

    setValue(set, Data::SpeedScale, 50);
    system->refreshBaseOptionsFromExtendParticleData();
    // The refresh starts the particle afresh, so the two updates count from the centre: 2 x 1
    // point x 50 % = 1, not added to the point travelled before.
    update(system, 2);
    EXPECT_FLOAT_EQ(p->positionX[0], 1.0f);

    set.timeLines.erase(Data::SpeedScale);  // no line: the particles stay where they were born
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 10);
    EXPECT_FLOAT_EQ(p->positionX[0], 0.0f);

    setValue(set, Data::SpeedScale, 100);
    setValue(set, Data::TurnPerUpdate, 0);  // a line of 0 leaves the direction alone
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 3);
    EXPECT_FLOAT_EQ(p->velocityY[0], 0.0f);
    setValue(set, Data::TurnPerUpdate, 90);  // a quarter turn clockwise per update
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 1);
    // Clockwise from (64, 0) leads to (0, -64) and then to (-64, 0). With 3.14 for pi the turn
    // falls short by about 0.0008 radians, which leaves 64 x 0.0008 = 0.05 in x but hardly touches
    // y, hence the wider tolerance for x.
    EXPECT_NEAR(p->velocityY[0], -64.0f, 1e-3);
    EXPECT_NEAR(p->velocityX[0], 0.0f, 0.1f);  // the editor's 3.14 leaves a little
    update(system, 1);
    EXPECT_NEAR(p->velocityX[0], -64.0f, 0.1f);
}

TEST_F(SystemTest, GravityAndAccelerationsActThroughTheirScaleLines) {
    Data& set = makeSet("g\\l\\e", 4, 10.0f);
    set.continuousEmission = false;
    set.rotationIsDir = true;
    set.positionType = ParticleSystemExtend::kPositionGrouped;
    setValue(set, Data::MaxParticles, 1);
    setValue(set, Data::GravityY, -64);
    setValue(set, Data::AreaWidth, 0);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 1);
    const ParticleDataExtend& p = system->getParticleData();
    EXPECT_FLOAT_EQ(p.velocityY[0], -1.0f);
    // The spin counts clockwise in degrees, so a motion straight down, -90 degrees by atan2, reads
    // as +90.
    EXPECT_NEAR(p.spin[0], 90.0f, 1e-4);  // the rotation follows the motion: straight down
    // A radial acceleration pushes along the position; without its scale line it does nothing.
    Data& radial = makeSet("g\\l\\r", 4, 10.0f);
    radial.continuousEmission = false;
    setValue(radial, Data::MaxParticles, 1);
    setValue(radial, Data::Speed, 64);
    setValue(radial, Data::RadialAccel, 640);
    system = makeSystem("g\\l\\r");
    update(system, 2);
    EXPECT_FLOAT_EQ(system->getParticleData().velocityX[0], 64.0f);
    setValue(radial, Data::RadialAccelScale, 100);
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 2);
    // In the first update the particle is still at the centre, where its position gives no
    // direction to push in, so only one of the two updates adds speed.
    EXPECT_FLOAT_EQ(system->getParticleData().velocityX[0], 64.0f + 10.0f);  // 640 x 1/64 in the second update
}

TEST_F(SystemTest, ColourModesChangeTheirChannelsOverTheLife) {
    // Mode 0 changes all channels, 1 none, 2 only alpha and 3 only the colours. The unknown mode 9
    // has to behave like 1.
    for (int mode : {0, 1, 2, 3, 9}) {
        SCOPED_TRACE(mode);
        Data& set = makeSet("g\\l\\e", 1, 1.0f);
        set.continuousEmission = false;
        set.colorMode = mode;
        setValue(set, Data::MaxParticles, 1);
        // Green runs against the other channels, so a step with the wrong sign or taken from
        // another channel cannot pass. The lines hold 0 to 255, the particle data 0 to 1.
        const float start[4] = {255, 0, 255, 255}, end[4] = {0, 255, 0, 0};
        for (int c = 0; c < 4; ++c) {
            setValue(set, static_cast<Type>(Data::StartRed + c), start[c]);
            setValue(set, static_cast<Type>(Data::EndRed + c), end[c]);
        }
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
        update(system, 32);  // half the life
        const ParticleDataExtend& p = system->getParticleData();
        const bool rgb = mode == 0 || mode == 3, alpha = mode == 0 || mode == 2;
        EXPECT_NEAR(p.red[0], rgb ? 0.5f : 1.0f, 1e-5);
        EXPECT_NEAR(p.green[0], rgb ? 0.5f : 0.0f, 1e-5);
        EXPECT_NEAR(p.alpha[0], alpha ? 0.5f : 1.0f, 1e-5);
    }
    // Without the colour lines: opaque white, unchanging; the alpha override takes alpha from
    // its line at particle time, where the line is not negative.
    Data& set = makeSet("g\\l\\w", 1, 1.0f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 1);
    // Two keys at 50 % make a jump from 0 to -1. Before it, alpha falls linearly: update 16 is at
    // 25 %, which gives 127.5 / 255 = 0.5. The last value above the jump is 1 - 62/64 = 1/32.
    setLine(set, Data::AlphaOverride, {{0, 255}, {50, 0}, {50, -1}, {100, -1}});
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\w");
    update(system, 16);
    const ParticleDataExtend& p = system->getParticleData();
    EXPECT_EQ(p.red[0], 1.0f);
    EXPECT_NEAR(p.alpha[0], 0.5f, 1e-5);
    update(system, 32);  // from 50 % the line is negative: alpha keeps the value of 31/64 s
    EXPECT_NEAR(p.alpha[0], 1.0f / 32, 1e-5);
}

TEST_F(SystemTest, SizesChangeTowardTheirEndUnlessConstantAndALifeOfZeroHasNoSteps) {
    Data& set = makeSet("g\\l\\e", 1, 1.0f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 1);
    setValue(set, Data::StartSize, 20);
    setValue(set, Data::EndSize, 4);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 32);
    // The pointer is taken once and used across all the refreshes below, so a refresh must refill
    // this object and not replace it.
    const ParticleDataExtend* p = &system->getParticleData();
    EXPECT_NEAR(p->side[0], 12.0f, 1e-4);
    set.constantSize = true;
    system->refreshBaseOptionsFromExtendParticleData();
    // Half a life again, where a changing size would read 12 as above.
    update(system, 32);
    EXPECT_EQ(p->side[0], 20.0f);

    set.constantSize = false;
    set.separateXYSize = true;
    setValue(set, Data::StartWidth, 8);
    setValue(set, Data::EndWidth, 0);
    setValue(set, Data::StartHeight, 2);
    setValue(set, Data::EndHeight, 10);
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 32);
    // Width and height each follow their own lines: 8 to 0 gives 4 at half the life, 2 to 10 gives
    // 6.
    EXPECT_NEAR(p->width[0], 4.0f, 1e-4);
    EXPECT_NEAR(p->height[0], 6.0f, 1e-4);

    setValue(set, Data::Life, 0);  // born and gone in one update: no division by the life
    set.separateXYSize = false;
    system->refreshBaseOptionsFromExtendParticleData();
    system->update(kStep);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Nothing is alive any more, but slot 0 still shows what the birth wrote. Dividing a change by
    // the life of 0 would have left an infinity or a NaN in these steps.
    EXPECT_EQ(p->sideStep[0], 0.0f);
    EXPECT_EQ(p->spinStep[0], 0.0f);
    EXPECT_EQ(p->redStep[0], 0.0f);
}

TEST_F(SystemTest, RadiusModeCirclesTheCentreFromTheStartToTheEndRadius) {
    Data& set = makeSet("g\\l\\e", 1, 1.0f);
    set.continuousEmission = false;
    set.emitterMode = ParticleSystemExtend::kRadiusMode;
    setValue(set, Data::MaxParticles, 1);
    setValue(set, Data::StartRadius, 100);
    setValue(set, Data::EndRadius, 36);
    setValue(set, Data::RotatePerSecond, 90);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 32);
    const ParticleDataExtend& p = system->getParticleData();
    // Half the way from 100 to 36 is 68, and 90 degrees a second for half a second is 45 degrees,
    // stored in radians. The position is the negated cosine and sine times the radius, so angle 0
    // lies to the left of the centre.
    EXPECT_NEAR(p.orbitRadius[0], 68.0f, 1e-3);
    EXPECT_NEAR(p.orbitAngle[0], 45.0f * 0.017453292f, 1e-5);
    EXPECT_NEAR(p.positionX[0], -std::cos(p.orbitAngle[0]) * 68.0f, 1e-3);
    EXPECT_NEAR(p.positionY[0], -std::sin(p.orbitAngle[0]) * 68.0f, 1e-3);
    setValue(set, Data::EndRadius, -1);  // the radius stays
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 10);
    // A negative end radius means no change, not a target. The refresh has put the radius back to
    // its start of 100, and with no step added the comparison can be exact.
    EXPECT_EQ(p.orbitRadius[0], 100.0f);
}
