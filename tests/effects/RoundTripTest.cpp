// Every sample source written at every format version and read back: each record holds what its
// source says, the fields a version lacks hold their defaults, and the name paths compose.
#include <gtest/gtest.h>

#include <set>

#include "EffectTestSupport.h"

using cc::ExtendParticleData;
using cc::ExtendParticleDataManager;
using rapidjson::Value;

namespace {

// Members of a source object, with the record defaults when absent.
double num(const Value& o, const char* key, double def = 0) {
    // GetDouble also accepts whole numbers, so a source may write 1 or 1.0. Callers narrow the
    // result to float, the precision the records hold.
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? def : it->value.GetDouble();
}
int integer(const Value& o, const char* key, int def = 0) {
    // GetInt needs a JSON integer: 3 is accepted, but 3.0 trips an assertion in rapidjson.
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? def : it->value.GetInt();
}
bool flag(const Value& o, const char* key, bool def = false) {
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? def : it->value.GetBool();
}
std::string text(const Value& o, const char* key) {
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? std::string() : it->value.GetString();
}
const Value& list(const Value& o, const char* key) {
    // The result is a reference, so the fallback is a static that outlives every caller. An absent
    // list thus has size 0, and loops over it do nothing.
    static const Value empty(rapidjson::kArrayType);
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? empty : it->value;
}
float component(const Value& o, const char* key, rapidjson::SizeType i) {
    // A short or absent array gives 0 for what it leaves out: [4, 5] read as a three-part vector
    // has z = 0.
    const Value& v = list(o, key);
    return v.Size() > i ? static_cast<float>(v[i].GetDouble()) : 0.0f;
}
int named(const Value& o, const char* key, const std::vector<std::string>& names) {
    // A source may give the number itself or a name, whose position in the list is the number: the
    // third name stands for 2. An absent member is 0. An unknown name is reported and returns -1,
    // so the test goes on and the comparison that follows normally fails too.
    auto it = o.FindMember(key);
    if (it == o.MemberEnd()) return 0;
    if (it->value.IsInt()) return it->value.GetInt();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == it->value.GetString()) return static_cast<int>(i);
    }
    ADD_FAILURE() << "unknown name " << it->value.GetString();
    return -1;
}
// A time line's member name: the type's number or its name.
int timeLineType(const std::string& name) {
    // Names are tried first, then the text is read as a number, so "65" gives 65. Text that is
    // neither makes stoi throw, which fails the test.
    const auto& names = effectgen::timeLineTypeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return std::stoi(name);
}
int blendFactor(const Value& v) {
    // Numbers pass through unchanged. Just the three names listed here are known, so a sample that
    // uses another factor by name needs a new line.
    if (v.IsInt()) return v.GetInt();
    const std::string name = v.GetString();
    if (name == "ONE") return 1;
    if (name == "SRC_ALPHA") return 0x0302;
    if (name == "ONE_MINUS_SRC_ALPHA") return 0x0303;
    ADD_FAILURE() << "blend factor " << name;
    return -1;
}

// The key is added to each message, because the line number alone would be the same for every
// vector checked.
void expectVec2(const engine::Vec2& v, const Value& o, const char* key) {
    EXPECT_FLOAT_EQ(v.x, component(o, key, 0)) << key;
    EXPECT_FLOAT_EQ(v.y, component(o, key, 1)) << key;
}
// The first two parts go through expectVec2, so a failure in x or y is reported from there.
void expectVec3(const engine::Vec3& v, const Value& o, const char* key) {
    expectVec2({v.x, v.y}, o, key);
    EXPECT_FLOAT_EQ(v.z, component(o, key, 2)) << key;
}

// Compares one loaded manager with the source it was written from. The calls have an order: group
// must run for all groups before particleData, because it collects the name paths that
// particleData looks up; resources stands alone. A failed ASSERT in a method ends just that
// method, so the remaining records are still checked.
class RoundTrip {
public:
    RoundTrip(const ExtendParticleDataManager& m, int version) : m_(m), v_(version) {}

    void group(const Value& g) {
        const std::string name = text(g, "name");
        SCOPED_TRACE("group " + name);
        // Checked before at(), so that a missing group is one failure and not an exception that
        // ends the whole test.
        ASSERT_EQ(m_.groups.count(name), 1u);
        const cc::ParticleGroupEditorData& r = m_.groups.at(name);
        EXPECT_EQ(r.name, name);
        expectVec2(r.position, g, "position");
        EXPECT_EQ(r.zOrder, integer(g, "zOrder"));
        // Below version 103 the tree has no path names, so the source's name is replaced by the
        // default. The other version tests in this class work the same way.
        EXPECT_EQ(r.pathName, v_ >= 103 ? text(g, "pathName") : "");
        // Equal sizes, together with a lookup for each source layer, show that no layer is missing
        // or extra. It also means that a sample may not use a layer name twice, as the reader
        // would keep one of them.
        EXPECT_EQ(r.layers.size(), list(g, "layers").Size());
        for (const Value& l : list(g, "layers").GetArray()) {
            const cc::ParticleLayerEditorData& layer = r.layers.at(text(l, "name"));
            EXPECT_EQ(layer.namePath, name + "\\" + text(l, "name"));
            expectVec2(layer.position, l, "position");
            EXPECT_EQ(layer.zOrder, integer(l, "zOrder"));
            EXPECT_EQ(layer.pathName, v_ >= 103 ? text(l, "pathName") : "");
            emitters(layer.emitters, list(l, "emitters"), layer.namePath);
        }
    }

    void emitters(const std::map<std::string, cc::ParticleEmitterEditorData>& records, const Value& sources,
                  const std::string& parentPath) {
        // The recursion ends here: an emitter without children has an empty map and an absent
        // list, 0 on both sides, and the loop does not run.
        EXPECT_EQ(records.size(), sources.Size()) << parentPath;
        for (const Value& e : sources.GetArray()) {
            const cc::ParticleEmitterEditorData& r = records.at(text(e, "name"));
            EXPECT_EQ(r.namePath, parentPath + "\\" + text(e, "name"));
            // The record's own path is stored, not one built from the source, so particleData
            // later tests its keys against what the reader produced.
            namePaths.insert(r.namePath);
            expectVec2(r.position, e, "position");
            EXPECT_EQ(r.zOrder, integer(e, "zOrder"));
            EXPECT_EQ(r.pathName, v_ >= 103 ? text(e, "pathName") : "");
            // The record's path becomes the parent of the next level: comet\sky\head passed down
            // with the child tail gives comet\sky\head\tail.
            emitters(r.children, list(e, "children"), r.namePath);
        }
    }

    void particleData(const Value& p) {
        const std::string key = text(p, "namePath");
        SCOPED_TRACE("parameter set " + key);
        const ExtendParticleData* r = m_.getParticleDataByNamePath(key);
        ASSERT_NE(r, nullptr);
        // This needs the paths collected by group. Without those calls the set is empty and every
        // parameter set fails here.
        EXPECT_EQ(namePaths.count(key), 1u) << "a parameter set of an emitter of the tree";
        EXPECT_EQ(r->name, text(p, "name"));
        // Unlike the path names in the tree, this field is in the file at every version, so there
        // is no version test.
        EXPECT_EQ(r->pathName, text(p, "pathName"));
        EXPECT_EQ(r->textureName, text(p, "textureName"));
        EXPECT_EQ(r->packedName, v_ >= 106 ? text(p, "packedName") : "");
        EXPECT_EQ(r->deathGroupName, text(p, "deathGroupName"));
        EXPECT_EQ(r->createZoneName, v_ >= 101 ? text(p, "createZoneName") : "");
        EXPECT_EQ(r->rotationIsDir, flag(p, "rotationIsDir"));
        // Several members have a default other than zero: loopForever and continuousEmission are
        // true, totalParticles is 20, duration and maxLoops are 1. These must match what the
        // writer puts in the file when the source leaves the member out.
        EXPECT_EQ(r->loopForever, flag(p, "loopForever", true));
        EXPECT_EQ(r->emitterMode, integer(p, "emitterMode"));
        EXPECT_EQ(r->positionType, integer(p, "positionType"));
        EXPECT_EQ(r->totalParticles, integer(p, "totalParticles", 20));
        EXPECT_FLOAT_EQ(r->duration, static_cast<float>(num(p, "duration", 1)));
        EXPECT_EQ(r->maxLoops, integer(p, "maxLoops", 1));
        EXPECT_EQ(r->emitShape, integer(p, "emitShape"));
        EXPECT_EQ(r->emitOnEdge, flag(p, "emitOnEdge"));
        EXPECT_EQ(r->autoRemoveOnFinish, flag(p, "autoRemoveOnFinish"));
        EXPECT_EQ(r->separateXYSize, flag(p, "separateXYSize"));
        // Both elements are indexed without a size check, so each sample set has to state
        // blendFunc in full; an absent one would be an empty array, and indexing it trips an
        // assertion.
        EXPECT_EQ(static_cast<int>(r->blendFunc.src), blendFactor(list(p, "blendFunc")[0]));
        EXPECT_EQ(static_cast<int>(r->blendFunc.dst), blendFactor(list(p, "blendFunc")[1]));
        EXPECT_EQ(r->continuousEmission, flag(p, "continuousEmission", true));
        EXPECT_EQ(r->colorMode, v_ >= 101 ? integer(p, "colorMode") : 0);
        // The seven flags below came in together at 105. In an older file they must be false even
        // where the source says true.
        const bool v105 = v_ >= 105;
        EXPECT_EQ(r->sharedStartColor, v105 && flag(p, "sharedStartColor"));
        EXPECT_EQ(r->sharedStartSize, v105 && flag(p, "sharedStartSize"));
        EXPECT_EQ(r->constantSize, v105 && flag(p, "constantSize"));
        EXPECT_EQ(r->evenAngleSpread, v105 && flag(p, "evenAngleSpread"));
        EXPECT_EQ(r->inheritParentAngle, v105 && flag(p, "inheritParentAngle"));
        EXPECT_EQ(r->inheritParentSpeed, v105 && flag(p, "inheritParentSpeed"));
        EXPECT_EQ(r->inheritParentColor, v105 && flag(p, "inheritParentColor"));
        EXPECT_EQ(r->dynamicTextureName, v_ >= 102 ? text(p, "dynamicTextureName") : "");
        // The key "none" is one the sources do not have, so list returns its shared empty array.
        // Both branches are references, which matters because a rapidjson value cannot be copied.
        events(r->emitterEvents, v_ >= 102 ? list(p, "emitterEvents") : list(p, "none"), true);
        events(r->particleEvents, v_ >= 102 ? list(p, "particleEvents") : list(p, "none"), true);

        // The member is required in every parameter set, even if empty. The size check also rules
        // out one type given twice, once by name and once by number: that would be two members but
        // one record.
        const Value& lines = p["timeLines"];
        EXPECT_EQ(r->timeLines.size(), lines.MemberCount());
        for (const auto& line : lines.GetObject()) {
            const int type = timeLineType(line.name.GetString());
            const ExtendParticleData::TimeLine* t = r->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(type));
            // The null check comes before keys is touched. A failure leaves the method, so the
            // set's remaining time lines are not compared.
            ASSERT_NE(t, nullptr) << line.name.GetString();
            ASSERT_EQ(t->keys.size(), line.value.Size());
            for (rapidjson::SizeType k = 0; k < line.value.Size(); ++k) {
                EXPECT_FLOAT_EQ(t->keys[k].percent, static_cast<float>(line.value[k][0].GetDouble()));
                EXPECT_FLOAT_EQ(t->keys[k].value, static_cast<float>(line.value[k][1].GetDouble()));
            }
        }
    }

    // Serves parameter sets and path points. With timed false, time must be 0 whatever the source
    // says. The byte order of param differs between the two but does not show here, since both
    // must give back the source's number; the golden file test pins the bytes.
    void events(const std::vector<cc::EventData>& records, const Value& sources, bool timed) {
        ASSERT_EQ(records.size(), sources.Size());
        for (rapidjson::SizeType i = 0; i < sources.Size(); ++i) {
            const Value& e = sources[i];
            EXPECT_EQ(records[i].type, static_cast<float>(integer(e, "type")));
            EXPECT_FLOAT_EQ(records[i].time, timed ? static_cast<float>(num(e, "time")) : 0.0f);
            EXPECT_EQ(records[i].name, text(e, "name"));
            EXPECT_EQ(records[i].param, integer(e, "param"));
            EXPECT_FLOAT_EQ(records[i].value, static_cast<float>(num(e, "value")));
            EXPECT_EQ(records[i].text, text(e, "text"));
        }
    }

    void resources(const Value& s) {
        // Sizes are checked at every version, to show that an older file leaves the map empty. The
        // contents are read just when the version has them, because at() would throw on an empty
        // map.
        EXPECT_EQ(m_.packedInfos.size(), v_ >= 106 ? list(s, "packedAtlases").Size() : 0u);
        if (v_ >= 106) {
            for (const Value& a : list(s, "packedAtlases").GetArray()) {
                const cc::PackedInfo& r = m_.packedInfos.at(text(a, "name"));
                EXPECT_EQ(r.textureFile, text(a, "textureFile"));
                for (const Value& f : list(a, "frames").GetArray()) {
                    const std::vector<engine::Rect>& rects = r.frames.at(text(f, "name"));
                    // An ASSERT because the loop below runs over the loaded rectangles and uses
                    // the same index in the source, where going past the end trips an assertion.
                    ASSERT_EQ(rects.size(), list(f, "rects").Size());
                    for (rapidjson::SizeType i = 0; i < rects.size(); ++i) {
                        const Value& q = list(f, "rects")[i];
                        EXPECT_EQ(rects[i], engine::Rect(q[0].GetFloat(), q[1].GetFloat(), q[2].GetFloat(), q[3].GetFloat()));
                    }
                }
            }
        }
        EXPECT_EQ(m_.createZones.size(), v_ >= 101 ? list(s, "createZones").Size() : 0u);
        if (v_ >= 101) {
            for (const Value& z : list(s, "createZones").GetArray()) {
                const cc::ParticleCustomCreateZoneData& r = m_.createZones.at(text(z, "name"));
                EXPECT_EQ(r.offsetX, integer(z, "offsetX"));
                EXPECT_EQ(r.offsetY, integer(z, "offsetY"));
                // The mask is expanded by the writer's own helper, with a cell of 1 unless the
                // source says otherwise. Points are compared by index, so their order counts as
                // well as their values.
                const auto points = effectgen::maskPoints(list(z, "mask"), integer(z, "cell", 1));
                ASSERT_EQ(r.points.size(), points.size());
                // Guards the loop below against proving nothing: a mask that expands to no points
                // would match an empty record. A new sample zone therefore needs more than 50
                // points.
                EXPECT_GT(points.size(), 50u);
                for (size_t i = 0; i < points.size(); ++i) {
                    EXPECT_EQ(r.pointX(r.points[i]), points[i].first);
                    EXPECT_EQ(r.pointY(r.points[i]), points[i].second);
                }
            }
        }
        const bool v102 = v_ >= 102;
        EXPECT_EQ(m_.clipTextures.size(), v102 ? list(s, "clipTextures").Size() : 0u);
        EXPECT_EQ(m_.dynamicTextures.size(), v102 ? list(s, "dynamicTextures").Size() : 0u);
        if (v102) {
            for (const Value& c : list(s, "clipTextures").GetArray()) {
                const cc::ParticleClipTextureData& r = m_.clipTextures.at(text(c, "name"));
                EXPECT_EQ(r.textureName, text(c, "textureName"));
                EXPECT_EQ(r.columns, integer(c, "columns"));
                EXPECT_EQ(r.rows, integer(c, "rows"));
            }
            for (const Value& d : list(s, "dynamicTextures").GetArray()) {
                const cc::ParticleDynamicTextrueData& r = m_.dynamicTextures.at(text(d, "name"));
                EXPECT_EQ(r.clipName, text(d, "clipName"));
                EXPECT_EQ(r.playMode, integer(d, "playMode"));
                EXPECT_EQ(r.randomStartFrame, flag(d, "randomStartFrame"));
                ASSERT_EQ(r.sequence.size(), list(d, "sequence").Size());
                for (rapidjson::SizeType i = 0; i < r.sequence.size(); ++i) {
                    // Each step of a sequence is a pair in the source, the frame first and then
                    // the hold count.
                    EXPECT_EQ(r.sequence[i].frame, list(d, "sequence")[i][0].GetInt());
                    EXPECT_EQ(r.sequence[i].holdCount, list(d, "sequence")[i][1].GetInt());
                }
            }
        }
        EXPECT_EQ(m_.paths.size(), v_ >= 103 ? list(s, "paths").Size() : 0u);
        if (v_ >= 103) {
            for (const Value& p : list(s, "paths").GetArray()) path(p);
        }
    }

    void path(const Value& p) {
        const cc::PathData& r = m_.paths.at(text(p, "name"));
        SCOPED_TRACE("path " + r.name);
        expectVec3(r.startOffset, p, "startOffset");
        expectVec3(r.startSpread, p, "startSpread");
        EXPECT_EQ(r.loopForever, flag(p, "loopForever"));
        EXPECT_EQ(r.repeatCount, integer(p, "repeatCount"));
        EXPECT_EQ(r.easeType, named(p, "easeType", effectgen::easeNames()));
        // This flag is one version younger than paths themselves: a file of version 103 has the
        // path but must read false here.
        EXPECT_EQ(r.randomizeEachPass, v_ >= 104 && flag(p, "randomizeEachPass"));
        ASSERT_EQ(r.points.size(), list(p, "points").Size());
        for (rapidjson::SizeType i = 0; i < r.points.size(); ++i) {
            const cc::PathPointData& q = r.points[i];
            const Value& s = list(p, "points")[i];
            EXPECT_EQ(q.kind, integer(s, "kind"));
            EXPECT_FLOAT_EQ(q.duration, static_cast<float>(num(s, "duration")));
            EXPECT_FLOAT_EQ(q.durationSpread, static_cast<float>(num(s, "durationSpread")));
            // All four easings of a point go through the same list of names, so a source may use a
            // name or a number for each.
            EXPECT_EQ(q.moveEase, named(s, "moveEase", effectgen::easeNames()));
            expectVec3(q.end, s, "end");
            expectVec3(q.endSpread, s, "endSpread");
            expectVec3(q.control1, s, "control1");
            expectVec3(q.control1Spread, s, "control1Spread");
            expectVec3(q.control2, s, "control2");
            expectVec3(q.control2Spread, s, "control2Spread");
            EXPECT_EQ(q.rotateRelative, flag(s, "rotateRelative"));
            EXPECT_EQ(q.rotateEnabled, flag(s, "rotateEnabled"));
            EXPECT_EQ(q.rotateEase, named(s, "rotateEase", effectgen::easeNames()));
            expectVec3(q.rotation, s, "rotation");
            expectVec3(q.rotationSpread, s, "rotationSpread");
            EXPECT_EQ(q.scaleRelative, flag(s, "scaleRelative"));
            EXPECT_EQ(q.scaleEnabled, flag(s, "scaleEnabled"));
            EXPECT_EQ(q.scaleEase, named(s, "scaleEase", effectgen::easeNames()));
            expectVec3(q.scale, s, "scale");
            expectVec3(q.scaleSpread, s, "scaleSpread");
            EXPECT_EQ(q.skewRelative, flag(s, "skewRelative"));
            EXPECT_EQ(q.skewEnabled, flag(s, "skewEnabled"));
            EXPECT_EQ(q.skewEase, named(s, "skewEase", effectgen::easeNames()));
            // Skew has two parts where rotation and scale have three, so a third number in the
            // source would go unchecked.
            expectVec2(q.skew, s, "skew");
            expectVec2(q.skewSpread, s, "skewSpread");
            // Events of a path point are untimed, hence false.
            events(q.events, list(s, "events"), false);
        }
    }

    std::set<std::string> namePaths;  // of every emitter of the tree, nested ones too

private:
    // A reference, so the manager must outlive this object; the test declares it first in the same
    // loop body.
    const ExtendParticleDataManager& m_;
    int v_;
};

}  // namespace

TEST(EffectRoundTrip, EverySampleAtEveryVersionReadsBackAsItsSource) {
    for (const std::string& name : effecttest::sampleNames()) {
        auto source = effecttest::loadSource(name);
        // Eight versions, from 100 up to 107. The last one is above the newest layout and must
        // read like 106, which the "at least" tests in RoundTrip give without a special case.
        for (int version = 100; version <= 107; ++version) {
            SCOPED_TRACE(name + " at version " + std::to_string(version));
            const std::vector<uint8_t> file = effecttest::writeEffect({source.get()}, version);
            // A new manager for each file: loads keep what is already there, so a shared one would
            // go on comparing the records of the first version.
            ExtendParticleDataManager m;
            ASSERT_TRUE(m.initWithData(file.data(), file.size()));
            EXPECT_EQ(m.version, version);
            EXPECT_EQ(m.headerName, version >= 105 ? text(*source, "headerName") : "");
            RoundTrip check(m, version);
            EXPECT_EQ(m.groups.size(), list(*source, "groups").Size());
            // All groups go before the parameter sets, since these calls fill namePaths. Sets are
            // counted as well, so one that was dropped as a duplicate shows up.
            for (const Value& g : list(*source, "groups").GetArray()) check.group(g);
            EXPECT_EQ(m.particleData.size(), list(*source, "particleData").Size());
            for (const Value& p : list(*source, "particleData").GetArray()) check.particleData(p);
            check.resources(*source);
        }
    }
}

TEST(EffectRoundTrip, TheSampleFileHoldsEverySampleGroup) {
    ExtendParticleDataManager m;
    // This reads the file made by the build, not one written in the test, so it also covers the
    // path from the asset folder through initWithFile.
    m.initWithFile(effecttest::builtAsset("effects/samples.effect"));
    EXPECT_EQ(m.version, 106);
    EXPECT_EQ(m.headerName, "qel effect samples");
    for (const char* group : {"fountain", "orbit", "burst", "zone", "flipbook", "flipbook_packed", "comet", "events",
                              "path", "knobs"}) {
        EXPECT_EQ(m.groups.count(group), 1u) << group;
    }
    // Two levels of nested emitters, each with its parameter set, inheriting from its parent.
    std::vector<std::string> parts = {"comet", "sky", "head", "tail", "sparks"};
    // The emitter is looked up by a list of names, group and layer first, then one name for each
    // level of nesting. The parameter sets below use the same names joined by backslashes.
    ASSERT_NE(m.getParticleEmitterEditorData(parts), nullptr);
    EXPECT_TRUE(m.getParticleDataByNamePath("comet\\sky\\head\\tail")->inheritParentSpeed);
    EXPECT_TRUE(m.getParticleDataByNamePath("comet\\sky\\head\\tail\\sparks")->inheritParentColor);
    // The time-line names of the sources are the types' numbers.
    const ExtendParticleData* stars = m.getParticleDataByNamePath("burst\\pop\\stars");
    // The types are given as plain numbers on purpose: asking by enum name would still pass if the
    // names and numbers moved together, while the number is what the file stores.
    EXPECT_NE(stars->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(65)), nullptr);
    EXPECT_NE(stars->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(62)), nullptr);
    EXPECT_NE(m.getParticleDataByNamePath("knobs\\left\\ribbons")->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(33)), nullptr);
    EXPECT_NE(m.getParticleDataByNamePath("fountain\\main\\water")->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(43)), nullptr);
    // The first key's value is checked too, so type 1 must hold the right line and not merely
    // exist.
    EXPECT_EQ(m.getParticleDataByNamePath("fountain\\main\\water")->getTimeLineByType(static_cast<ExtendParticleData::TimeLineType>(1))->keys[0].value, 1.2f);
}
