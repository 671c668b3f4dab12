// The effect file reader: exact values of every encoding and record kind, and what a load adds to
// the manager.
#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "GoldenEffect.h"
#include "engine/audio/Audio.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/InputStream.h"
#include "qelCore/component/editorData/ParticleSystemExtend.h"

using cc::ExtendParticleData;
using cc::ExtendParticleDataManager;
using effecttest::goldenEffect;
using effecttest::writeJson;

namespace {

// The result of initWithData is dropped here, so a test that cares whether the load succeeded
// calls initWithData itself. Callers may pass a temporary vector: it lives until the call returns,
// and they read the manager afterwards, so nothing the manager keeps may point into these bytes.
void load(ExtendParticleDataManager& m, const std::vector<uint8_t>& bytes) { m.initWithData(bytes.data(), bytes.size()); }

}  // namespace

// Whole byte vectors are compared, so a single wrong byte from the writer fails here, apart from
// the later tests that build their input with writeJson. No version is passed, so the writer's
// default must match the golden bytes, which the next test reads as version 106.
TEST(EffectFile, TheWriterWritesTheLayoutByteForByte) {
    EXPECT_EQ(writeJson(effecttest::kGoldenJson), goldenEffect().bytes);
}

// Lookups that return a pointer are checked with ASSERT before they are dereferenced, because a
// null would crash the whole run. A missing key in at() throws instead, which fails just this
// test.
TEST(EffectFile, ReadsEveryFieldOfEveryRecordKind) {
    ExtendParticleDataManager m;
    EXPECT_TRUE(m.initWithData(goldenEffect().bytes.data(), goldenEffect().bytes.size()));
    EXPECT_EQ(m.version, 106);
    EXPECT_EQ(m.headerName, "hdr");

    const cc::PackedInfo* atlas = m.getPackedData("atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(m.isPackedDataExist("atlas"));
    EXPECT_EQ(atlas->textureFile, "effects/atlas.png");
    ASSERT_EQ(atlas->frames.at("f").size(), 2u);
    const engine::Rect& r0 = atlas->frames.at("f")[0];
    // The second rectangle has a negative x to pin the sign rule: a high half of 0xFFFE must come
    // out as -2, where a logical shift would give 65534.
    const engine::Rect& r1 = atlas->frames.at("f")[1];
    EXPECT_EQ(r0.origin, engine::Vec2(3, 4));
    EXPECT_EQ(r0.size, engine::Size(5, 6));
    EXPECT_EQ(r1.origin, engine::Vec2(-2, 7));  // the high half shifted arithmetically
    EXPECT_EQ(r1.size, engine::Size(8, 9));

    const cc::ParticleGroupEditorData& g1 = m.groups.at("g1");
    EXPECT_EQ(g1.position, engine::Vec2(12.5f, -3));
    EXPECT_EQ(g1.zOrder, 7);
    EXPECT_EQ(g1.pathName, "wave");
    // A name path joins the names from the group downward with one backslash each, so g1, l1, e1
    // gives the three-part path checked below. The doubled backslashes are C++ escapes.
    const cc::ParticleLayerEditorData& l1 = g1.layers.at("l1");
    EXPECT_EQ(l1.namePath, "g1\\l1");
    EXPECT_EQ(l1.position, engine::Vec2(1, 2));
    EXPECT_EQ(l1.zOrder, 3);
    const cc::ParticleEmitterEditorData& e1 = l1.emitters.at("e1");
    EXPECT_EQ(e1.namePath, "g1\\l1\\e1");
    EXPECT_EQ(e1.position, engine::Vec2(4, 5));
    EXPECT_EQ(e1.zOrder, 6);
    EXPECT_EQ(e1.pathName, "spin");
    const cc::ParticleEmitterEditorData& e3 = e1.children.at("e2").children.at("e3");
    EXPECT_EQ(e1.children.at("e2").zOrder, -1);
    EXPECT_EQ(e3.namePath, "g1\\l1\\e1\\e2\\e3");  // single backslashes all the way down
    EXPECT_TRUE(e3.children.empty());

    // The emitter tree and the parameter sets are separate maps, joined by this string: the full
    // path of the nested emitter is the key, while name holds its last part alone.
    const ExtendParticleData* set = m.getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, "e3");
    EXPECT_EQ(set->pathName, "drift");
    EXPECT_EQ(set->textureName, "effects/spark.png");
    EXPECT_EQ(set->packedName, "atlas");
    EXPECT_EQ(set->deathGroupName, "g1");
    EXPECT_EQ(set->createZoneName, "z");
    EXPECT_TRUE(set->rotationIsDir);
    EXPECT_FALSE(set->loopForever);
    EXPECT_EQ(set->emitterMode, 1);
    EXPECT_EQ(set->positionType, 2);
    EXPECT_EQ(set->totalParticles, 33);
    EXPECT_FLOAT_EQ(set->duration, -12.34f);  // scale byte 2, integer -1234
    EXPECT_EQ(set->maxLoops, 4);
    EXPECT_EQ(set->emitShape, 2);
    EXPECT_TRUE(set->emitOnEdge);
    EXPECT_TRUE(set->autoRemoveOnFinish);
    EXPECT_TRUE(set->separateXYSize);
    EXPECT_EQ(set->blendFunc, engine::BlendFunc::additive());
    // Both blend fields must hold the same value after a load, so a change to how one is read has
    // to reach the other.
    EXPECT_EQ(set->blendFuncCopy, set->blendFunc);
    EXPECT_FALSE(set->continuousEmission);
    EXPECT_EQ(set->colorMode, 3);
    // These seven flags alternate between true and false, so a reader that slips by one byte gets
    // nearly all of them wrong instead of passing by luck.
    EXPECT_TRUE(set->sharedStartColor);
    EXPECT_FALSE(set->sharedStartSize);
    EXPECT_TRUE(set->constantSize);
    EXPECT_FALSE(set->evenAngleSpread);
    EXPECT_TRUE(set->inheritParentAngle);
    EXPECT_FALSE(set->inheritParentSpeed);
    EXPECT_TRUE(set->inheritParentColor);
    EXPECT_EQ(set->dynamicTextureName, "d");
    ASSERT_EQ(set->emitterEvents.size(), 1u);
    // Events of a parameter set and events of a path point keep param in opposite byte orders. The
    // same four bytes give 16777216 here and 1 on the path point further down, so one shared param
    // reader for both would break one of them.
    const cc::EventData& timed = set->emitterEvents[0];
    EXPECT_EQ(timed.type, 1.0f);
    EXPECT_EQ(timed.time, 50.0f);
    EXPECT_EQ(timed.name, "g1");
    EXPECT_EQ(timed.param, 1 << 24);  // bytes 01 00 00 00, big-endian
    EXPECT_EQ(timed.value, 2.5f);
    EXPECT_EQ(timed.text, "t");
    EXPECT_TRUE(set->particleEvents.empty());
    ASSERT_EQ(set->timeLines.size(), 1u);  // type 70 is no time line
    const ExtendParticleData::TimeLine* angle = set->getTimeLineByType(ExtendParticleData::Angle);
    ASSERT_NE(angle, nullptr);
    EXPECT_FLOAT_EQ(angle->storedA, 0.1f);
    EXPECT_FLOAT_EQ(angle->storedB, 0.2f);
    ASSERT_EQ(angle->keys.size(), 2u);
    EXPECT_EQ(angle->keys[1].percent, 100.0f);
    EXPECT_EQ(angle->keys[1].value, 5.0f);

    // Zone points pack two halves like the rectangles above, but without a sign: 0xFFFF reads as
    // 65535 here, not as -1. The offsets do carry a sign, as the -2 shows.
    const cc::ParticleCustomCreateZoneData& zone = m.createZones.at("z");
    EXPECT_EQ(zone.offsetX, 1.0f);
    EXPECT_EQ(zone.offsetY, -2.0f);
    ASSERT_EQ(zone.points.size(), 2u);
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointX(zone.points[0]), 3.0f);
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointY(zone.points[0]), 4.0f);
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointX(zone.points[1]), 65535.0f);  // unsigned halves
    EXPECT_EQ(cc::ParticleCustomCreateZoneData::pointY(zone.points[1]), 1.0f);

    const cc::ParticleClipTextureData& clip = m.clipTextures.at("c");
    EXPECT_EQ(clip.textureName, "effects/flipbook.png");
    EXPECT_EQ(clip.columns, 4);
    EXPECT_EQ(clip.rows, 2);
    // The names form a chain: the parameter set names the dynamic texture d, d names the clip c,
    // and c gives the sheet of 4 columns and 2 rows that the sequence's frame numbers refer to.
    const cc::ParticleDynamicTextrueData* dynamic = m.getParticleDynamicTextrueData("d");
    ASSERT_NE(dynamic, nullptr);
    EXPECT_EQ(dynamic->clipName, "c");
    EXPECT_EQ(dynamic->playMode, 1);
    EXPECT_TRUE(dynamic->randomStartFrame);
    ASSERT_EQ(dynamic->sequence.size(), 2u);
    EXPECT_EQ(dynamic->sequence[0].holdCount, 2);
    EXPECT_EQ(dynamic->sequence[1].frame, 1);

    const cc::PathData* path = m.getPathData("wave");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->startOffset.z, 3.0f);
    EXPECT_TRUE(path->loopForever);
    EXPECT_EQ(path->repeatCount, 5);
    EXPECT_EQ(path->easeType, 13);
    EXPECT_TRUE(path->randomizeEachPass);
    ASSERT_EQ(path->points.size(), 1u);
    const cc::PathPointData& p = path->points[0];
    EXPECT_EQ(p.kind, 1);
    EXPECT_FLOAT_EQ(p.duration, 1.5f);
    EXPECT_EQ(p.moveEase, 29);
    EXPECT_EQ(p.end.x, 180.0f);
    EXPECT_EQ(p.endSpread.y, 10.0f);
    EXPECT_EQ(p.control1.y, 120.0f);
    EXPECT_EQ(p.control2.y, -120.0f);
    EXPECT_TRUE(p.rotateRelative);
    EXPECT_EQ(p.rotateEase, 3);
    EXPECT_EQ(p.rotation.z, 45.0f);
    EXPECT_EQ(p.rotationSpread.z, 5.0f);
    EXPECT_FALSE(p.scaleRelative);
    EXPECT_TRUE(p.scaleEnabled);
    EXPECT_FLOAT_EQ(p.scale.x, 1.3f);
    EXPECT_EQ(p.scale.z, 1.0f);
    EXPECT_TRUE(p.skewEnabled);
    EXPECT_EQ(p.skewEase, 30);
    EXPECT_EQ(p.skew.x, 10.0f);
    EXPECT_EQ(p.skewSpread.x, 5.0f);
    // An event on a path point keeps time at 0, while the parameter set's event above carries 50.
    // The round trip tests rely on the same difference.
    ASSERT_EQ(p.events.size(), 1u);
    EXPECT_EQ(p.events[0].param, 1);  // the same bytes, little-endian
    EXPECT_EQ(p.events[0].time, 0.0f);
    EXPECT_EQ(p.events[0].text, "effects/pop.wav");
}

TEST(EffectFile, AFlagIsTrueOnlyForTheByteOne) {
    // 2 and 0xFF are the telling cases: a reader that tested for nonzero would call them true.
    // goldenEffect places the byte in the autoRemoveOnFinish field, and the cast to int in the
    // message prints it as a number instead of a character.
    for (uint8_t byte : {0, 1, 2, 0xFF}) {
        ExtendParticleDataManager m;
        load(m, goldenEffect(byte).bytes);
        ASSERT_NE(m.getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3"), nullptr);
        EXPECT_EQ(m.getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3")->autoRemoveOnFinish, byte == 1) << int(byte);
    }
}

TEST(EffectFile, ScaledNumbersReadAsTheirDecimalValue) {
    struct Case {
        int scale;
        int32_t mantissa;
        float value;
    } cases[] = {{2, -1234, -12.34f}, {0, 7, 7.0f}, {9, 1, 1e-9f}, {0, INT32_MIN, -2147483648.0f}, {255, 5, 0.0f}};
    // The value is the mantissa divided by ten to the power of scale: -1234 with scale 2 is
    // -12.34, and 1 with scale 9 is 1e-9. INT32_MIN has no positive counterpart in 32 bits, so it
    // catches code that strips the sign first. Scale 255 is far below what a float can hold, so 5
    // must become 0 and not infinity or NaN.
    for (const Case& c : cases) {
        effectgen::EffectBytes b;
        b.num(c.scale, c.mantissa);
        cc::InputStream in(b.bytes());
        EXPECT_FLOAT_EQ(in.ReadJFloat(), c.value) << c.scale << " " << c.mantissa;
    }
}

TEST(EffectFile, AVersion100FileHoldsOnlyGroupsAndParameterSets) {
    // The same source as the golden file, written at the oldest version these tests use. The
    // writer leaves out what the version lacks, and the reader must skip exactly the same fields:
    // reading one that is absent would shift every value after it.
    const std::vector<uint8_t> file = writeJson(effecttest::kGoldenJson, 100);
    ExtendParticleDataManager m;
    EXPECT_TRUE(m.initWithData(file.data(), file.size()));
    EXPECT_EQ(m.version, 100);
    EXPECT_EQ(m.headerName, "");
    EXPECT_TRUE(m.packedInfos.empty());
    EXPECT_TRUE(m.createZones.empty());
    EXPECT_TRUE(m.clipTextures.empty());
    EXPECT_TRUE(m.dynamicTextures.empty());
    EXPECT_TRUE(m.paths.empty());
    EXPECT_EQ(m.groups.at("g1").pathName, "");
    EXPECT_EQ(m.groups.at("g1").layers.at("l1").emitters.at("e1").pathName, "");
    const ExtendParticleData* set = m.getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3");
    ASSERT_NE(set, nullptr);
    // The tree's pathName fields are empty at this version, yet the parameter set keeps its own.
    // It now names a path the manager does not hold, so a lookup of that name finds nothing.
    EXPECT_EQ(set->pathName, "drift");  // not gated
    EXPECT_EQ(set->packedName, "");
    EXPECT_EQ(set->createZoneName, "");
    EXPECT_EQ(set->colorMode, 0);
    EXPECT_FALSE(set->inheritParentAngle);
    EXPECT_EQ(set->dynamicTextureName, "");
    EXPECT_TRUE(set->emitterEvents.empty());
    EXPECT_EQ(set->timeLines.size(), 1u);  // every version has time lines
    // Handlers are registered by the load itself, not by the events in the file, of which this one
    // has none.
    EXPECT_EQ(m.eventHandlers.size(), 2u);
}

TEST(EffectFile, ADuplicateGroupIsReadAndDroppedWithTheFollowingRecordsIntact) {
    // Each dropped record is made bigger than the one it repeats: the second g has a nested child,
    // and the second set for e has two time lines. Skipping such a record without reading all its
    // parts would leave the stream in the middle of it and spoil h, f and c, which follow.
    const std::vector<uint8_t> file = writeJson(R"({"groups": [
        {"name": "g", "zOrder": 1, "layers": [{"name": "first", "emitters": [{"name": "e"}]}]},
        {"name": "g", "zOrder": 2, "layers": [{"name": "second", "emitters": [{"name": "e", "children": [{"name": "x"}]}]}]},
        {"name": "h", "layers": [{"name": "a"}, {"name": "a", "zOrder": 9}]}],
      "particleData": [{"name": "e", "namePath": "g\\first\\e", "totalParticles": 5},
                       {"name": "e", "namePath": "g\\first\\e", "totalParticles": 6,
                        "timeLines": {"life": [[0, 1]], "1": [[0, 2]]}},
                       {"name": "f", "namePath": "h\\a\\f", "timeLines": {"life": [[0, 1]], "1": [[0, 2]]}}],
      "clipTextures": [{"name": "c", "columns": 3}, {"name": "c", "columns": 4}]})");
    ExtendParticleDataManager m;
    EXPECT_TRUE(m.initWithData(file.data(), file.size()));
    ASSERT_EQ(m.groups.size(), 2u);
    EXPECT_EQ(m.groups.at("g").zOrder, 1);
    EXPECT_EQ(m.groups.at("g").layers.count("first"), 1u);
    EXPECT_EQ(m.groups.at("g").layers.count("second"), 0u);
    EXPECT_EQ(m.groups.at("h").layers.at("a").zOrder, 0);  // the first of two layers of a name
    // Of the totals 5 and 6 the first stays. The set f is found as well, although no emitter of
    // that name is in group h: sets load without a check against the tree.
    EXPECT_EQ(m.getParticleDataByNamePath("g\\first\\e")->totalParticles, 5);
    // The source gives f two time lines, one by the name life with value 1 and one by the number 1
    // with value 2. Life must hold the value 1.
    EXPECT_FLOAT_EQ(m.getParticleDataByNamePath("h\\a\\f")->timeLines.at(ExtendParticleData::Life).keys[0].value, 1);
    EXPECT_EQ(m.clipTextures.at("c").columns, 3);
}

TEST(EffectFile, AFileAbove106ReadsLike106) {
    ExtendParticleDataManager at106, at107;
    load(at106, writeJson(effecttest::kGoldenJson, 106));
    // Not const, because byte 1 is patched at the end: it is the one byte that tells 107 from 106,
    // so setting it to 106 must give the 106 file exactly.
    std::vector<uint8_t> file = writeJson(effecttest::kGoldenJson, 107);
    EXPECT_TRUE(at107.initWithData(file.data(), file.size()));
    // The version is kept as read and not lowered to 106. The checks that follow cover fields
    // added at 104, 105 and 106, so they fail if a version test asks for equality instead of "at
    // least".
    EXPECT_EQ(at107.version, 107);
    EXPECT_EQ(at107.headerName, at106.headerName);
    EXPECT_EQ(at107.packedInfos.size(), 1u);
    EXPECT_EQ(at107.paths.at("wave").randomizeEachPass, at106.paths.at("wave").randomizeEachPass);
    file[1] = 106;  // the same bytes but for the version
    EXPECT_EQ(file, writeJson(effecttest::kGoldenJson, 106));
}

TEST(EffectFile, ValuesNoConsumerCanUseAreMadeSafe) {
    // The raw string holds JSON escapes, so the doubled backslash in textureFile is one backslash
    // in the name. Four names step out of the asset folder in different ways: leading parent
    // steps, a leading slash, a backslash as separator, and parent steps after a plain folder.
    const std::vector<uint8_t> file = writeJson(R"({
      "particleData": [
        {"namePath": "none", "totalParticles": 0, "blendFunc": [7, 1]},
        {"namePath": "many", "totalParticles": 1000000, "blendFunc": ["SRC_ALPHA", 12345]},
        {"namePath": "names", "textureName": "../../etc/passwd", "timeLines": {"66": [[0, 1]], "-1": [[0, 1]], "65": [[0, 1]]}},
        {"namePath": "absolute", "textureName": "/etc/hosts"}],
      "packedAtlases": [{"name": "a", "textureFile": "..\\up.png"}],
      "clipTextures": [{"name": "c", "textureName": "ok/../../x.png"}, {"name": "frame", "textureName": "flip"}]})");
    ExtendParticleDataManager m;
    load(m, file);
    // The count is clamped at both ends and the record is kept: 0 becomes 1, and a million becomes
    // the maximum.
    EXPECT_EQ(m.getParticleDataByNamePath("none")->totalParticles, 1);
    EXPECT_EQ(m.getParticleDataByNamePath("many")->totalParticles, ExtendParticleData::kMaxTotalParticles);
    // A factor outside GL's set falls back to the engine default's factor; the other stays.
    EXPECT_EQ(m.getParticleDataByNamePath("none")->blendFunc, (engine::BlendFunc{1, 1}));
    // The two factors are judged one by one. For "none" the source 7 is replaced by 1 and the
    // destination 1 stays; for "many" SRC_ALPHA stays and 12345 becomes ONE_MINUS_SRC_ALPHA, which
    // together make this preset.
    EXPECT_EQ(m.getParticleDataByNamePath("many")->blendFunc, engine::BlendFunc::alphaNonPremultiplied());
    const ExtendParticleData* names = m.getParticleDataByNamePath("names");
    EXPECT_EQ(names->textureName, "");
    // Of the types 66, -1 and 65 a single one is kept, and it must be BurstInterval. The set
    // itself survives, with an empty texture name.
    ASSERT_EQ(names->timeLines.size(), 1u);
    EXPECT_EQ(names->timeLines.begin()->first, ExtendParticleData::BurstInterval);
    EXPECT_EQ(m.getParticleDataByNamePath("absolute")->textureName, "");
    EXPECT_EQ(m.packedInfos.at("a").textureFile, "");
    EXPECT_EQ(m.clipTextures.at("c").textureName, "");
    EXPECT_EQ(m.clipTextures.at("frame").textureName, "flip");
}

// --- loading into the manager ----------------------------------------------------------------

TEST(EffectLoad, AMissingOrEmptyFileChangesNothing) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("empty.effect"), "");
    // One manager takes both loads, so the checks also show that the second failure leaves it as
    // it was. A file with no bytes registers no handlers, unlike the truncated one in a later
    // test.
    ExtendParticleDataManager m;
    for (const std::string& path : {dir.file("missing.effect"), dir.file("empty.effect")}) {
        m.initWithFile(path);
        EXPECT_EQ(m.version, 0);
        EXPECT_TRUE(m.editorMode);
        EXPECT_TRUE(m.eventHandlers.empty());
        EXPECT_TRUE(m.groups.empty());
    }
}

TEST(EffectLoad, ReadsAFileByAbsolutePathAndBySearchPath) {
    testing_support::TempDir dir;
    const std::vector<uint8_t> golden = goldenEffect().bytes;
    // The string is built from an iterator pair so that zero bytes in the file are kept; building
    // it from a C string would stop at the first one.
    testing_support::writeFile(dir.file("fx/golden.effect"), std::string(golden.begin(), golden.end()));
    // This static is shared by all managers. It gets a nonzero value first, so that the 0 checked
    // below can come from the load alone.
    ParticleSystemExtend::ParticleDebugShowOpacity = 50;
    {
        // This manager ends with the block, and the load by search path uses a fresh one. Since
        // loads add up, a shared manager would already hold the path and hide a failed second
        // load.
        ExtendParticleDataManager m;
        m.initWithFile(dir.file("fx/golden.effect"));
        EXPECT_EQ(m.version, 106);
        EXPECT_FALSE(m.editorMode);
        EXPECT_EQ(ParticleSystemExtend::ParticleDebugShowOpacity, 0);
        EXPECT_EQ(m.groups.size(), 1u);
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is a singleton, so its search paths are saved here and put back right after the
    // load; otherwise later tests would look for their files in this temporary folder.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths({dir.path()});
    ExtendParticleDataManager m;
    m.initWithFile("fx/golden.effect");
    files->setSearchPaths(searchPaths);
    EXPECT_EQ(m.paths.size(), 1u);
}

TEST(EffectLoad, EachLoadAddsRecordsAndNeverReplacesOne) {
    ExtendParticleDataManager m;
    // The version comes from the JSON here, as writeJson gets none. 105 is the first version with
    // a header name and 103 has paths but no header name, so the second load must leave "one" in
    // place.
    load(m, writeJson(R"({"version": 105, "headerName": "one",
        "groups": [{"name": "a", "zOrder": 1}], "paths": [{"name": "p", "repeatCount": 1}]})"));
    load(m, writeJson(R"({"version": 103,
        "groups": [{"name": "a", "zOrder": 2}, {"name": "b"}], "paths": [{"name": "p", "repeatCount": 2}]})"));
    EXPECT_EQ(m.version, 103);        // every load
    EXPECT_EQ(m.headerName, "one");  // only files that have one
    EXPECT_EQ(m.groups.size(), 2u);
    EXPECT_EQ(m.groups.at("a").zOrder, 1);
    EXPECT_EQ(m.paths.at("p").repeatCount, 1);
    cc::PathData again;
    again.name = "p";
    // Adding by hand follows the same rule as loading: a name already taken is refused and
    // reported as false.
    EXPECT_FALSE(m.addPathData(again));
    again.name = "q";
    EXPECT_TRUE(m.addPathData(again));
}

TEST(EffectLoad, RegistersEachBuiltInHandlerOnceAndKeepsOnesAlreadyThere) {
    ExtendParticleDataManager m;
    int mine = 0;
    // Installed before the first load, so registration finds the key taken and has to leave it
    // alone.
    m.eventHandlers[ExtendParticleDataManager::kSoundEvent] = [&](int, const std::string&, int, float,
                                                                  const std::string&, engine::Node*, engine::Node*,
                                                                  float, float) { ++mine; };
    const std::vector<uint8_t> golden = goldenEffect().bytes;
    m.initWithData(golden.data(), golden.size() / 2);  // ends inside a record: handlers all the same
    ASSERT_EQ(m.eventHandlers.size(), 2u);
    load(m, golden);
    EXPECT_EQ(m.eventHandlers.size(), 2u);
    // A default EventData has the type that selects the sound handler. Null nodes will do because
    // this handler ignores its arguments.
    m.fireEvent(cc::EventData{}, nullptr, nullptr, 0, 0);
    EXPECT_EQ(mine, 1);  // the handler installed before the loads
}

TEST(EffectLoad, TheBuiltInSoundHandlerPlaysPlainAssetNamesOnce) {
    auto audio = std::make_shared<engine::RecordingAudioBackend>();
    auto previous = engine::AudioEngine::setBackend(audio);
    ExtendParticleDataManager m;
    // The load is there for its side effect, the registration of the built-in handler; the file's
    // own events are not fired.
    load(m, goldenEffect().bytes);
    cc::EventData sound;
    sound.text = "effects/pop.wav";
    m.fireEvent(sound, nullptr, nullptr, 0, 0);
    for (const char* unsafe : {"../pop.wav", "/tmp/pop.wav", ""}) {
        sound.text = unsafe;
        m.fireEvent(sound, nullptr, nullptr, 0, 0);
    }
    // The backend is global, so the previous one goes back before the first ASSERT, which would
    // leave the test early and keep the recorder installed for later tests. The recorded calls
    // stay readable through the local shared pointer.
    engine::AudioEngine::setBackend(previous);
    const auto plays = audio->callsTo("playEffect");
    // Four events were fired and one call may arrive, so the parent path, the absolute path and
    // the empty name must all stop before the backend.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "effects/pop.wav");
    EXPECT_FALSE(plays[0].loop);
}

TEST(EffectLoad, TheSamplesBuiltByTheBuildAreTheSourcesWritten) {
    // The documents are owned here because sources holds bare pointers into them. Each sits behind
    // a unique_ptr, so growth of the vector does not move it.
    std::vector<std::unique_ptr<rapidjson::Document>> docs;
    std::vector<const rapidjson::Value*> sources;
    for (const std::string& name : effecttest::sampleNames()) {
        docs.push_back(effecttest::loadSource(name));
        sources.push_back(docs.back().get());
    }
    // All samples go into one file in the order of sampleNames, and the comparison is by bytes, so
    // the build must write them in that same order.
    EXPECT_EQ(effecttest::readBytes(effecttest::builtAsset("effects/samples.effect")), effecttest::writeEffect(sources));
    for (int version = 100; version <= 105; ++version) {
        // The older files hold the first sample alone, so the fountain has to stay first in
        // sampleNames.
        EXPECT_EQ(effecttest::readBytes(effecttest::builtAsset("effects/fountain_v" + std::to_string(version) + ".effect")),
                  effecttest::writeEffect({docs.front().get()}, version))
            << version;
    }
}
