// The quad renderer: exact quads, indices, texture coordinates and colour bytes, frame
// animations over clip grids and packed atlases, and what reaches the screen.
#include <cmath>

#include "SystemTestSupport.h"

using namespace systemtest;

namespace {

// A set of one still particle at the centre of the system: grouped, no speed, no area.
Data& stillSet(const std::string& path, float size = 2.0f) {
    // A life of 100 s is 6400 updates, so the particle outlasts every test that leaves the life
    // alone.
    Data& set = makeSet(path, 1, 100.0f);
    set.continuousEmission = false;
    // Grouped positions are relative to the system, which keeps the expected quad corners centred
    // on (0, 0) when a test moves the system.
    set.positionType = ParticleSystemExtend::kPositionGrouped;
    set.colorMode = 1;
    setValue(set, Data::MaxParticles, 1);
    setValue(set, Data::StartSize, size);
    return set;
}

// Compares x and y only, with a tolerance for the rounding of rotated corners; the label tells
// which corner failed.
void expectVec(const engine::Vec3& v, float x, float y, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-4) << what;
    EXPECT_NEAR(v.y, y, 1e-4) << what;
}

// Takes left, top, right, bottom. Each edge is checked at both corners that share it, so a swapped
// or skewed corner fails as well as a wrong rectangle.
void expectTex(const engine::Quad& q, float l, float t, float r, float b) {
    EXPECT_FLOAT_EQ(q.tl.texCoord.x, l);
    EXPECT_FLOAT_EQ(q.tl.texCoord.y, t);
    EXPECT_FLOAT_EQ(q.bl.texCoord.x, l);
    EXPECT_FLOAT_EQ(q.bl.texCoord.y, b);
    EXPECT_FLOAT_EQ(q.tr.texCoord.x, r);
    EXPECT_FLOAT_EQ(q.tr.texCoord.y, t);
    EXPECT_FLOAT_EQ(q.br.texCoord.x, r);
    EXPECT_FLOAT_EQ(q.br.texCoord.y, b);
}

// A clip grid and a frame animation over it, bound into the set.
void animate(Data& set, int columns, int rows, int playMode, std::vector<std::pair<int, int>> steps,
             const std::string& packed = "") {
    // Indexing creates the entry on the first call and reuses it later, so a second call in the
    // same test replaces the grid under the same name.
    cc::ParticleClipTextureData& clip = effects()->clipTextures["grid"];
    clip.name = "grid";
    // With an atlas this name is the key into the atlas's frames; without one it is a texture of
    // its own that the grid cuts into cells.
    clip.textureName = packed.empty() ? "test/white.png" : "frames";
    clip.columns = columns;
    clip.rows = rows;
    cc::ParticleDynamicTextrueData& anim = effects()->dynamicTextures["anim"];
    // Cleared before filling because the entry outlives the call: without it, the steps below
    // would be appended to those of an earlier animation.
    anim = cc::ParticleDynamicTextrueData();
    anim.name = "anim";
    anim.clipName = "grid";
    anim.playMode = playMode;
    // The first number is the frame, the second how many updates it stays: {0, 2} shows frame 0
    // for two updates.
    for (const auto& s : steps) anim.sequence.push_back({s.first, s.second});
    set.dynamicTextureName = "anim";
    set.packedName = packed;
}

}  // namespace

TEST_F(SystemTest, QuadsHaveTheIndicesAndTextureCoordinatesOfTheirRectangle) {
    Data& set = makeSet("g\\l\\e", 3);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    const std::vector<uint16_t>& indices = system->getIndices();
    ASSERT_EQ(indices.size(), 18u);
    // The third quad starts at index 2 * 6 = 12 and uses vertices 2 * 4 = 8 to 11. Its two
    // triangles share the edge from 9 to 10.
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 12, indices.end()), (std::vector<uint16_t>{8, 9, 10, 11, 10, 9}));

    // Width and height differ so that dividing by the wrong side shows up.
    engine::Texture2D* texture = cacheTexture("test/tall.png", 64, 128, engine::Color4B(255, 255, 255, 255));
    system->setTexture(texture);
    expectTex(system->getQuads()[2], 0, 0, 1, 1);
    system->initTexCoordsWithRect(engine::Rect(0, 0, 32, 32));
    // 32 / 64 = 0.5 across and 32 / 128 = 0.25 down.
    for (const engine::Quad& q : system->getQuads()) expectTex(q, 0, 0, 0.5f, 0.25f);
    // The rectangle is in points. At a scale of 2, 32 points are 64 pixels, so the coordinates
    // double to 1 and 0.5. The director is shared, hence the reset to 1 afterwards.
    engine::Director::getInstance()->setContentScaleFactor(2.0f);
    system->initTexCoordsWithRect(engine::Rect(0, 0, 32, 32));
    expectTex(system->getQuads()[0], 0, 0, 1, 0.5f);
    engine::Director::getInstance()->setContentScaleFactor(1.0f);

    // A still frame of a packed atlas: its first rectangle.
    cc::PackedInfo& atlas = effects()->packedInfos["atlas"];
    atlas.textureFile = "test/tall.png";
    // In pixels of the 64 x 128 texture: left 32 / 64, top 64 / 128, right 48 / 64, bottom 96 /
    // 128. The second rectangle must not be picked.
    atlas.frames["star"] = {engine::Rect(32, 64, 16, 32), engine::Rect(0, 0, 1, 1)};
    set.packedName = "atlas";
    set.textureName = "star";
    system->refreshBaseOptionsFromExtendParticleData();
    expectTex(system->getQuads()[1], 0.5f, 0.5f, 0.75f, 0.75f);
    // Growing keeps the rectangle.
    set.totalParticles = 6;
    system->refreshBaseOptionsFromExtendParticleData();
    ASSERT_EQ(system->getQuads().size(), 6u);
    // Quad 5 did not exist before the growth from 3 to 6, so it shows that new quads get the
    // current rectangle and not the whole texture.
    expectTex(system->getQuads()[5], 0.5f, 0.5f, 0.75f, 0.75f);
}

TEST_F(SystemTest, ASpinTurnsTheQuadClockwiseAndRadiusModeTurnsItToItsMotion) {
    Data& set = stillSet("g\\l\\e");
    // Equal start and end values keep the spin at 90 for the whole life, so the result does not
    // depend on the particle's age.
    setValue(set, Data::StartSpin, 90);
    setValue(set, Data::EndSpin, 90);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 1);
    const engine::Quad& q = system->getQuads()[0];
    // Size 2 puts the unturned corners one unit from the centre. A clockwise quarter turn maps (x,
    // y) to (y, -x), so the top-left (-1, 1) lands on (1, 1).
    expectVec(q.tl.position, 1, 1, "top-left");
    expectVec(q.tr.position, 1, -1, "top-right");
    expectVec(q.bl.position, -1, 1, "bottom-left");
    expectVec(q.br.position, -1, -1, "bottom-right");

    // Radius mode, rotation following the motion: a particle at (r, 0) on angle 180 moves
    // straight up, and is drawn turned by 90 (plus whole turns).
    Data& orbit = stillSet("g\\l\\o");
    orbit.emitterMode = ParticleSystemExtend::kRadiusMode;
    orbit.rotationIsDir = true;
    setValue(orbit, Data::Angle, 180);
    setValue(orbit, Data::StartRadius, 10);
    setValue(orbit, Data::EndRadius, -1);
    setValue(orbit, Data::RotatePerSecond, 6.4f);  // a tenth of a degree an update
    ParticleSystemQuadExtend* radial = makeSystem("g\\l\\o");
    update(radial, 2);
    const ParticleDataExtend& p = radial->getParticleData();
    // The direction comes from the move between two positions, so the particle must really have
    // moved up before the corners mean anything.
    ASSERT_GT(p.positionY[0], p.previousY[0]);
    const engine::Quad& r = radial->getQuads()[0];
    // Turned by 90, the top-left corner again lies at (+1, +1) from the centre. The path is an arc
    // and not exactly vertical, hence the wider tolerance.
    EXPECT_NEAR(r.tl.position.x, p.positionX[0] + 1, 1e-2);
    EXPECT_NEAR(r.tl.position.y, p.positionY[0] + 1, 1e-2);
}

TEST_F(SystemTest, ColourBytesArePremultipliedWhenTheSystemDrawsPremultiplied) {
    struct Case {
        engine::BlendFunc blend;
        // Tells whether the vertex colours carry alpha multiplied in; it also selects the red
        // expected on the screen.
        bool premultipliedBytes;
        engine::BlendFunc drawn;
    };
    const uint32_t ONE = 1, SRC_ALPHA = 0x0302, ONE_MINUS_SRC_ALPHA = 0x0303;
    const Case cases[] = {
        {{ONE, ONE_MINUS_SRC_ALPHA}, true, {ONE, ONE_MINUS_SRC_ALPHA}},  // opacity modifies colour
        {{ONE, ONE}, false, {ONE, ONE}},
        // (SRC_ALPHA, x) on a premultiplied texture is drawn as (ONE, x) with premultiplied colours.
        {{SRC_ALPHA, ONE_MINUS_SRC_ALPHA}, true, {ONE, ONE_MINUS_SRC_ALPHA}},
        {{SRC_ALPHA, ONE}, true, {ONE, ONE}},
    };
    for (const Case& c : cases) {
        Data& set = stillSet("g\\l\\e");
        set.blendFunc = c.blend;
        const float colour[4] = {255, 127.5f, 0, 127.5f};  // (1, 0.5, 0, 0.5)
        // Counts on the start colour types following one another in the order red, green, blue,
        // alpha.
        for (int k = 0; k < 4; ++k) setValue(set, static_cast<Type>(Data::StartRed + k), colour[k]);
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
        update(system, 1);
        const engine::Quad& q = system->getQuads()[0];
        if (c.premultipliedBytes) {
            // Bytes are cut, not rounded: 1 * 0.5 * 255 = 127.5 gives 127, and 0.5 * 0.5 * 255 =
            // 63.75 gives 63.
            EXPECT_COLOR(q.br.color, 127, 63, 0, 127);
        } else {
            EXPECT_COLOR(q.tl.color, 255, 127, 0, 127);
        }
        EXPECT_EQ(q.tl.color, q.br.color);
        // What reaches the screen over black: the colour's premultiplied value either way,
        // (ONE, ONE) adding the straight colour.
        system->setPosition(32, 32);
        // The quad of size 2 served the byte checks; 16 makes it cover the sampled pixel and its
        // neighbours.
        setValue(set, Data::StartSize, 16);
        system->refreshBaseOptionsFromExtendParticleData();
        update(system, 1);
        const Frame frame = drawFrame(system);
        const engine::Color4B centre = frame.at(32, 32);
        const int red = c.premultipliedBytes ? 127 : 255;
        EXPECT_NEAR(centre.r, red, 2) << c.blend.src << " " << c.blend.dst;
        // Green is half of red in both forms: about 63 beside 127, or 127 beside 255.
        EXPECT_NEAR(centre.g, red / 2, 2);
        EXPECT_EQ(frame.drawCalls, 1u);
    }
}

TEST_F(SystemTest, AHalfTransparentTextureKeepsItsBrightnessUnderSourceAlphaBlending) {
    cacheTexture("test/glass.png", 8, 8, engine::Color4B(255, 255, 255, 128));
    Data& set = stillSet("g\\l\\e", 16);
    set.textureName = "test/glass.png";
    set.blendFunc = engine::BlendFunc::alphaNonPremultiplied();
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    system->setPosition(32, 32);
    update(system, 1);
    const Frame frame = drawFrame(system);
    // Straight 255 at alpha 0.5 over black is 128; multiplying the premultiplied texel by its
    // alpha again would give 64.
    EXPECT_NEAR(frame.at(32, 32).r, 128, 2);
    // The quad spans 24 to 40 on both axes, so this pixel shows the untouched black background.
    EXPECT_COLOR(frame.at(2, 2), 0, 0, 0, 255);
}

TEST_F(SystemTest, AMissingSizeLineCollapsesTheQuadsAndSizeLinesScaleThem) {
    Data& set = stillSet("g\\l\\e", 10);
    setLine(set, Data::SizeScale, {{0, 100}, {100, 0}});
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    // The line is there when the system is made and gone at the refresh, so the refresh has to
    // drop the old line and not keep using it.
    set.timeLines.erase(Data::SizeScale);
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 1);
    const engine::Quad& q = system->getQuads()[0];
    expectVec(q.tl.position, 0, 0, "collapsed");
    expectVec(q.br.position, 0, 0, "collapsed");

    setValue(set, Data::Life, 1);
    setLine(set, Data::SizeScale, {{0, 100}, {100, 0}});
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 16);  // a quarter of the life: 75 % of 10
    // 75 % of 10 is 7.5, and a corner lies half of that from the centre: 3.75.
    expectVec(system->getQuads()[0].tr.position, 3.75f, 3.75f, "scaled");

    set.separateXYSize = true;
    setValue(set, Data::StartWidth, 8);
    setValue(set, Data::StartHeight, 4);
    setValue(set, Data::EndWidth, 8);
    setValue(set, Data::EndHeight, 4);
    setValue(set, Data::WidthScale, 50);
    setValue(set, Data::HeightScale, 200);
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 1);
    // Width 8 at 50 % is 4 and height 4 at 200 % is 8, so the corner is at (2, 4). The SizeScale
    // line is still in the set; the result shows that it does not apply to separate sizes.
    expectVec(system->getQuads()[0].tr.position, 2, 4, "width and height");
}

TEST_F(SystemTest, ClipGridFramesFollowTheirPlayModes) {
    struct Case {
        int mode;
        std::vector<int> frames;
    };
    // The steps hold frame 0 for two updates and frame 1 for one. Mode 0 repeats 0, 0, 1; mode 1
    // plays it once and stays on the last frame; mode 7 stays on the first.
    const Case cases[] = {{0, {0, 0, 1, 0, 0, 1, 0}}, {1, {0, 0, 1, 1, 1, 1, 1}}, {7, {0, 0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Data& set = stillSet("g\\l\\e");
        animate(set, 2, 1, c.mode, {{0, 2}, {1, 1}});
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
        std::vector<int> frames;
        for (size_t u = 0; u < c.frames.size(); ++u) {
            // Stepped one update at a time because the frame has to be read after each.
            system->update(kStep);
            // With two columns, frame 1 starts at 1/2 of the width and frame 0 at 0.
            frames.push_back(system->getQuads()[0].tl.texCoord.x == 0.5f ? 1 : 0);
        }
        EXPECT_EQ(frames, c.frames);
    }
    // Frame 5 of a 4 x 2 grid: the second cell of the second row.
    Data& set = stillSet("g\\l\\e");
    animate(set, 4, 2, 0, {{5, 1}});
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    update(system, 1);
    // Column 5 % 4 = 1 and row 5 / 4 = 1, so x runs from 1/4 to 2/4 and y from 1/2 to 1.
    expectTex(system->getQuads()[0], 0.25f, 0.5f, 0.5f, 1.0f);
    // A frame outside the grid keeps the coordinates; a grid without cells draws nothing.
    animate(set, 4, 2, 0, {{5, 1}, {8, 1}});
    system->refreshBaseOptionsFromExtendParticleData();
    // The second update reaches frame 8, one past the last cell 7 of the 4 x 2 grid.
    update(system, 2);
    expectTex(system->getQuads()[0], 0.25f, 0.5f, 0.5f, 1.0f);
    setValue(set, Data::StartSize, 16);
    system->setPosition(32, 32);
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 1);
    // Shows that the pixel is lit while the grid has cells, so the black one at the end is due to
    // the empty grid.
    EXPECT_COLOR(drawFrame(system).at(32, 32), 255, 255, 255, 255);
    animate(set, 0, 2, 0, {{0, 1}});
    system->refreshBaseOptionsFromExtendParticleData();
    update(system, 1);
    const engine::Quad& q = system->getQuads()[0];
    // Opposite corners meet, so the quad has no area, wherever its centre is.
    EXPECT_EQ(q.tl.position.x, q.br.position.x);
    EXPECT_EQ(q.tl.position.y, q.br.position.y);
    EXPECT_COLOR(drawFrame(system).at(32, 32), 0, 0, 0, 255);
}

TEST_F(SystemTest, PackedFramesComeFromTheAtlasRectanglesOfTheClip) {
    cacheTexture("test/atlas.png", 64, 64, engine::Color4B(255, 255, 255, 255));
    cc::PackedInfo& atlas = effects()->packedInfos["atlas"];
    atlas.textureFile = "test/atlas.png";
    // The key has to match the clip's texture name that animate sets for packed frames.
    atlas.frames["frames"] = {engine::Rect(0, 0, 16, 16), engine::Rect(16, 0, 16, 16), engine::Rect(32, 32, 16, 16)};
    Data& set = stillSet("g\\l\\e");
    animate(set, 3, 1, 0, {{2, 1}, {0, 1}, {9, 1}}, "atlas");
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    EXPECT_EQ(system->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("test/atlas.png"));
    update(system, 1);
    // Rectangle 2 starts at 32 / 64 = 0.5 and is 16 / 64 = 0.25 wide. The clip's 3 x 1 grid plays
    // no part in the coordinates.
    expectTex(system->getQuads()[0], 0.5f, 0.5f, 0.75f, 0.75f);
    update(system, 1);
    expectTex(system->getQuads()[0], 0, 0, 0.25f, 0.25f);
    update(system, 1);  // rectangle 9 does not exist: the last coordinates stay
    expectTex(system->getQuads()[0], 0, 0, 0.25f, 0.25f);
}

// A 16-bit index reaches 65536 vertices, which is 16384 quads. 20000 quads need 80000 vertices, so
// one draw with such indices cannot hold them.
TEST_F(SystemTest, OneDrawCallPerSystemAndLargeSystemsSplitWhereIndicesAreShort) {
    Data& set = makeSet("g\\l\\e", 20000, 100.0f);
    set.continuousEmission = false;
    set.positionType = ParticleSystemExtend::kPositionGrouped;
    setValue(set, Data::MaxParticles, 20000);
    setValue(set, Data::AreaWidth, 64);
    setValue(set, Data::AreaHeight, 64);
    setValue(set, Data::StartSize, 2);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    system->setPosition(32, 32);
    EXPECT_EQ(drawFrame(system).drawCalls, 0u);  // nothing lives: nothing is queued
    update(system, 1);
    ASSERT_EQ(system->getParticleCount(), 20000);
    // The index list covers one full batch and not all 20000 quads; every quad uses 6 indices.
    EXPECT_EQ(system->getIndices().size(), size_t(ParticleSystemQuadExtend::kQuadsPerDraw) * 6);
    const Frame wide = drawFrame(system);
    EXPECT_EQ(wide.drawCalls, 1u);
    const Frame narrow = drawFrame(system, 64, 64, true);
    EXPECT_EQ(narrow.drawCalls, 2u);
    // Splitting must neither drop nor reorder quads, so the two images have to match pixel for
    // pixel.
    EXPECT_EQ(wide.pixels, narrow.pixels);
    int lit = 0;
    for (const engine::Color4B& px : wide.pixels) lit += px.r > 0;
    // Asks for 3686 of the 4096 pixels, which leaves room for gaps between the scattered
    // particles.
    EXPECT_GT(lit, 64 * 64 * 9 / 10);
}

TEST_F(SystemTest, ChildrenAreDrawnBeneathTheParticlesAndAHiddenSystemDrawsNothing) {
    stillSet("g\\l\\e", 16);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    system->setPosition(32, 32);
    update(system, 1);
    cacheTexture("test/red.png", 8, 8, engine::Color4B(255, 0, 0, 255));
    Data& under = stillSet("g\\l\\u", 32);
    under.textureName = "test/red.png";
    ParticleSystemQuadExtend* child = makeSystem("g\\l\\u");
    // A positive order would normally put a child above its parent; the white centre below shows
    // that it still lies beneath the particles.
    system->addChild(child, 5);
    update(child, 1);
    Frame frame = drawFrame(system);
    EXPECT_COLOR(frame.at(32, 32), 255, 255, 255, 255);  // the white particle above its red child
    // The parent's quad spans 24 to 40 and the child's 16 to 48, so at x = 20 only the child is
    // visible.
    EXPECT_COLOR(frame.at(20, 32), 255, 0, 0, 255);
    system->setVisible(false);
    frame = drawFrame(system);
    EXPECT_COLOR(frame.at(32, 32), 0, 0, 0, 255);
    // Hiding the parent hides its child too, though the child's own visibility was not touched.
    EXPECT_COLOR(frame.at(20, 32), 0, 0, 0, 255);
}
