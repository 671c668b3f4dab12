/*
 * Turns the bytes of an effect file into manager records in one forward pass. read() takes the
 * version, then runs one loop per section in a fixed order; each loop calls the reader of one
 * record, which reads its nested records before it is stored. The methods share the stream's
 * failure state: loops and stores test ok(), so after a failure the calls unwind and nothing more
 * is stored. Records carry no length, so a reader must consume exactly its record's bytes, even
 * for values it drops; one field too many or too few shifts everything after it.
 */
#include "qelCore/component/editorData/EffectFileReader.h"

#include <algorithm>
#include <utility>

#include "qelCore/base/AssetReader.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"

namespace cc {

namespace {

// The smallest encoded size of each record (version 100, empty strings, no entries): a count
// that the bytes left cannot hold at this size cannot belong to a valid file.
constexpr size_t kI8 = 1, kI16 = 2, kI32 = 4, kNum = 5, kStr = 2;
// These sizes must follow the read methods: one set too large would make count() refuse valid
// files, one set too small only lets more bad counts through. Later versions only add fields, so
// the version 100 sizes hold for them too.
constexpr size_t kMinPackedInfo = kStr + kStr + kI32;
constexpr size_t kMinPackedFrame = kStr + kI32;
constexpr size_t kMinPackedRect = 2 * kI32;
constexpr size_t kMinGroup = kStr + kStr + 2 * kNum + kI32 + kI32;
// A layer has the same fields as a group: two texts, a position, a z-order and the count of what
// it holds.
constexpr size_t kMinLayer = kMinGroup;
constexpr size_t kMinEmitter = kStr + 2 * kNum + kI32 + kI32;
// 38 bytes, in the order readParticleData() takes them: five texts 10, four bytes 4, capacity 4,
// duration 5, loops 4, four bytes 4, blend factors 4, emission flag 1, time line count 2.
constexpr size_t kMinParticleData = 5 * kStr + 4 * kI8 + kI32 + kNum + kI32 + 4 * kI8 + 2 * kI16 + kI8 + kI16;
constexpr size_t kMinTimedEvent = kI32 + kNum + kStr + kI32 + kNum + kStr;
constexpr size_t kMinTimeLine = kI16 + 2 * kNum + kI32;
constexpr size_t kMinTimeLineKey = 2 * kNum;
constexpr size_t kMinCreateZone = kStr + 2 * kI16 + kI32;
constexpr size_t kZonePoint = 4;
constexpr size_t kMinClipTexture = kStr + kStr + 2 * kI32;
constexpr size_t kMinDynamicTexture = kStr + kStr + 2 * kI8 + kI32;
constexpr size_t kDynamicStep = 2 * kI16;
constexpr size_t kMinPath = kStr + 6 * kNum + kI8 + kI32 + kI8 + kI32;
// 193 bytes. The 18 numbers are the six three-part vectors from end to control2Spread; rotation
// and scale follow with 6 numbers each, skew with 4.
constexpr size_t kMinPathPoint = kI8 + 2 * kNum + kI8 + 18 * kNum + 3 * kI8 + 6 * kNum + 3 * kI8 + 6 * kNum +
                                 3 * kI8 + 4 * kNum + kI16;
constexpr size_t kMinPathEvent = kI32 + kStr + kI32 + kNum + kStr;

// Stores the record under its key unless the key is taken (the first record stays).
template <class Map, class Record>
void keepFirst(Map& map, std::string key, Record&& record) {
    // The key is a copy made before the call, so callers may pass record.name together with the
    // moved record: the record is only moved from in here, once the key is known to be free.
    map.try_emplace(std::move(key), std::forward<Record>(record));
}

bool isGlBlendFactor(int factor) {
    switch (factor) {
        case 0:                        // ZERO
        case 1:                        // ONE
        case 0x0300: case 0x0301:      // SRC_COLOR, ONE_MINUS_SRC_COLOR
        case 0x0302: case 0x0303:      // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
        case 0x0304: case 0x0305:      // DST_ALPHA, ONE_MINUS_DST_ALPHA
        case 0x0306: case 0x0307:      // DST_COLOR, ONE_MINUS_DST_COLOR
        case 0x0308:                   // SRC_ALPHA_SATURATE
        case 0x8001: case 0x8002:      // CONSTANT_COLOR, ONE_MINUS_CONSTANT_COLOR
        case 0x8003: case 0x8004:      // CONSTANT_ALPHA, ONE_MINUS_CONSTANT_ALPHA
            return true;
        default:
            return false;
    }
}

uint32_t blendFactor(int factor, uint32_t fallback) {
    // For example 0x0302 passes unchanged, while 5 gives the fallback.
    return isGlBlendFactor(factor) ? static_cast<uint32_t>(factor) : fallback;
}

}  // namespace

// --- primitives --------------------------------------------------------------------------------

int EffectFileReader::count(int32_t declared, size_t minBytes) {
    // Negative counts must leave here, since the cast below would turn them into huge ones. The
    // ok() test covers a count whose own read failed.
    if (declared < 1 || !ok()) return 0;
    const uint64_t fits = static_cast<uint64_t>(in_.remaining()) / minBytes;
    // With 2199 bytes left and groups of at least 22, 99 fit, so a declared 100 fails the stream.
    // This also bounds the reserve() calls that use the result.
    if (static_cast<uint64_t>(declared) > fits) {
        in_.fail();
        return 0;
    }
    return declared;
}

bool EffectFileReader::readFlag() { return in_.ReadInt8() == 1; }

engine::Vec2 EffectFileReader::readVec2() {
    const float x = in_.ReadJFloat();
    return {x, in_.ReadJFloat()};
}

engine::Vec3 EffectFileReader::readVec3() {
    const float x = in_.ReadJFloat();
    const float y = in_.ReadJFloat();
    return {x, y, in_.ReadJFloat()};
}

std::string EffectFileReader::readFileName() {
    std::string name = in_.ReadStringUTF8();
    // The text is already consumed, so a refused name costs only itself: the stream stays good and
    // the record is still stored.
    if (!name.empty() && !isSafeAssetName(name)) name.clear();
    return name;
}

std::string EffectFileReader::joinNamePath(const std::string& parent, const std::string& name) {
    // Tested before the text is built; the 1 is the backslash. A parent of 1000 bytes leaves room
    // for a name of 23.
    if (static_cast<uint64_t>(parent.size()) + 1 + name.size() > kMaxNamePathBytes) {
        in_.fail();
        return {};
    }
    return parent + "\\" + name;
}

// --- the file ----------------------------------------------------------------------------------

bool EffectFileReader::read() {
    version_ = in_.ReadJInt16();
    // A file too short for a version leaves the manager untouched. From the next line on, a failed
    // read can leave a partly filled manager.
    if (!ok()) return false;
    manager_.version = version_;

    if (version_ >= 105) {
        std::string header = in_.ReadStringUTF8();
        if (!ok()) return false;
        manager_.headerName = std::move(header);
    }
    if (version_ >= 106) {
        // The count is read once, in the loop's initializer, and the ok() in the condition ends
        // the loop after the first record that fails. The other sections work the same way.
        for (int i = 0, n = count(in_.ReadJInt32(), kMinPackedInfo); i < n && ok(); ++i) readPackedInfo();
    }
    for (int i = 0, n = count(in_.ReadJInt32(), kMinGroup); i < n && ok(); ++i) readGroup();
    for (int i = 0, n = count(in_.ReadJInt32(), kMinParticleData); i < n && ok(); ++i) readParticleData();
    if (version_ >= 101) {
        for (int i = 0, n = count(in_.ReadJInt16(), kMinCreateZone); i < n && ok(); ++i) readCreateZone();
    }
    if (version_ >= 102) {
        for (int i = 0, n = count(in_.ReadJInt16(), kMinClipTexture); i < n && ok(); ++i) readClipTexture();
        for (int i = 0, n = count(in_.ReadJInt16(), kMinDynamicTexture); i < n && ok(); ++i) readDynamicTexture();
    }
    if (version_ >= 103) {
        for (int i = 0, n = count(in_.ReadJInt16(), kMinPath); i < n && ok(); ++i) readPath();
    }
    // Bytes left over after the last section are not looked at.
    return ok();
}

// --- packed atlases ----------------------------------------------------------------------------

void EffectFileReader::readPackedInfo() {
    PackedInfo info;
    info.name = in_.ReadStringUTF8();
    info.textureFile = readFileName();
    for (int f = 0, frames = count(in_.ReadJInt32(), kMinPackedFrame); f < frames && ok(); ++f) {
        std::string frameName = in_.ReadStringUTF8();
        std::vector<engine::Rect> rects;
        const int n = count(in_.ReadJInt32(), kMinPackedRect);
        rects.reserve(static_cast<size_t>(n));
        for (int r = 0; r < n && ok(); ++r) {
            // For example a = 0x00400020 and b = 0x00100008 give x 64, y 32, width 16 and height
            // 8. With a = 0xFFFF0010 the shift keeps the sign: x is -1, y is 16.
            const int32_t a = in_.ReadJInt32();
            const int32_t b = in_.ReadJInt32();
            // Position and size packed as two 16-bit halves: x and width in the high halves
            // (arithmetic shift, as the editor writes them), y and height in the low ones.
            rects.emplace_back(static_cast<float>(a >> 16), static_cast<float>(a & 0xFFFF),
                               static_cast<float>(b >> 16), static_cast<float>(b & 0xFFFF));
        }
        if (ok()) keepFirst(info.frames, std::move(frameName), std::move(rects));
    }
    if (ok()) keepFirst(manager_.packedInfos, info.name, std::move(info));
}

// --- the effect tree ---------------------------------------------------------------------------

void EffectFileReader::readGroup() {
    ParticleGroupEditorData group;
    group.name = in_.ReadStringUTF8();
    in_.ReadStringUTF8();  // a text the effect tools write and nothing reads
    group.position = readVec2();
    group.zOrder = in_.ReadJInt32();
    if (version_ >= 103) group.pathName = in_.ReadStringUTF8();
    for (int i = 0, n = count(in_.ReadJInt32(), kMinLayer); i < n && ok(); ++i) readLayer(group);
    // A failure in any layer or emitter drops the whole group, including its finished layers, so
    // the manager holds complete trees only.
    if (ok()) keepFirst(manager_.groups, group.name, std::move(group));
}

void EffectFileReader::readLayer(ParticleGroupEditorData& group) {
    ParticleLayerEditorData layer;
    layer.name = in_.ReadStringUTF8();
    in_.ReadStringUTF8();  // as in the group record
    layer.position = readVec2();
    layer.zOrder = in_.ReadJInt32();
    if (version_ >= 103) layer.pathName = in_.ReadStringUTF8();
    if (!ok()) return;
    // Composed before the emitters are read because their paths start with it: group "g" and layer
    // "l" give "g\l", and an emitter "e" below becomes "g\l\e".
    layer.namePath = joinNamePath(group.name, layer.name);
    readEmitterLevel(layer.emitters, layer.namePath, 1);
    if (ok()) keepFirst(group.layers, layer.name, std::move(layer));
}

void EffectFileReader::readEmitterLevel(std::map<std::string, ParticleEmitterEditorData>& into,
                                        const std::string& parentPath, int depth) {
    const int n = count(in_.ReadJInt32(), kMinEmitter);
    // Bounds the recursion. An emitter at the deepest allowed level still has a child count in the
    // file, so a count of 0 one level further down is accepted and only a positive one fails.
    if (n > 0 && depth > kMaxEmitterDepth) {
        in_.fail();
        return;
    }
    for (int i = 0; i < n && ok(); ++i) {
        ParticleEmitterEditorData emitter;
        emitter.name = in_.ReadStringUTF8();
        emitter.position = readVec2();
        emitter.zOrder = in_.ReadJInt32();
        if (version_ >= 103) emitter.pathName = in_.ReadStringUTF8();
        if (!ok()) return;
        emitter.namePath = joinNamePath(parentPath, emitter.name);
        // The nested level follows its emitter directly in the stream, so it has to be read here,
        // before the next sibling. The children land in the local emitter and move into the map
        // along with it.
        readEmitterLevel(emitter.children, emitter.namePath, depth + 1);
        if (ok()) keepFirst(into, emitter.name, std::move(emitter));
    }
}

// --- parameter sets ----------------------------------------------------------------------------

void EffectFileReader::readParticleData() {
    ExtendParticleData set;
    set.name = in_.ReadStringUTF8();
    set.namePath = in_.ReadStringUTF8();
    set.pathName = in_.ReadStringUTF8();
    set.textureName = readFileName();
    if (version_ >= 106) set.packedName = in_.ReadStringUTF8();
    set.deathGroupName = in_.ReadStringUTF8();
    if (version_ >= 101) set.createZoneName = in_.ReadStringUTF8();
    set.rotationIsDir = readFlag();
    set.loopForever = readFlag();
    set.emitterMode = in_.ReadInt8();
    set.positionType = in_.ReadInt8();
    // A stored 0 or negative capacity becomes 1.
    set.totalParticles = std::clamp<int32_t>(in_.ReadJInt32(), 1, ExtendParticleData::kMaxTotalParticles);
    set.duration = in_.ReadJFloat();
    set.maxLoops = in_.ReadJInt32();
    set.emitShape = in_.ReadInt8();
    set.emitOnEdge = readFlag();
    set.autoRemoveOnFinish = readFlag();
    set.separateXYSize = readFlag();
    const engine::BlendFunc engineDefault;
    const int source = in_.ReadJInt16();
    const int destination = in_.ReadJInt16();
    // Each factor is judged alone: a bad source falls back without touching a valid destination.
    // The copy below is taken after this check, so both start with the same pair.
    set.blendFunc = {blendFactor(source, engineDefault.src), blendFactor(destination, engineDefault.dst)};
    set.blendFuncCopy = set.blendFunc;
    set.continuousEmission = readFlag();
    if (version_ >= 101) set.colorMode = in_.ReadInt8();
    if (version_ >= 105) {
        set.sharedStartColor = readFlag();
        set.sharedStartSize = readFlag();
        set.constantSize = readFlag();
        set.evenAngleSpread = readFlag();
        set.inheritParentAngle = readFlag();
        set.inheritParentSpeed = readFlag();
        set.inheritParentColor = readFlag();
    }
    // Blocks follow the stream's order, not the order of versions: a version 105 file has the
    // seven flags above first and this block after them.
    if (version_ >= 102) {
        set.dynamicTextureName = in_.ReadStringUTF8();
        for (int i = 0, n = count(in_.ReadJInt32(), kMinTimedEvent); i < n && ok(); ++i) {
            set.emitterEvents.push_back(readTimedEvent());
        }
        for (int i = 0, n = count(in_.ReadJInt32(), kMinTimedEvent); i < n && ok(); ++i) {
            set.particleEvents.push_back(readTimedEvent());
        }
    }
    for (int i = 0, n = count(in_.ReadJInt16(), kMinTimeLine); i < n && ok(); ++i) readTimeLine(set);
    // Keyed by the name path rather than the name, as emitters with equal names may sit under
    // different parents; a built system looks up its set by that path.
    if (ok()) keepFirst(manager_.particleData, set.namePath, std::move(set));
}

EventData EffectFileReader::readTimedEvent() {
    EventData e;
    // A float holds whole numbers exactly up to 16777216.
    e.type = static_cast<float>(in_.ReadJInt32());
    e.time = in_.ReadJFloat();
    e.name = in_.ReadStringUTF8();
    e.param = in_.ReadJInt32();
    e.value = in_.ReadJFloat();
    e.text = in_.ReadStringUTF8();
    return e;
}

void EffectFileReader::readTimeLine(ExtendParticleData& set) {
    const int type = in_.ReadJInt16();
    ExtendParticleData::TimeLine line;
    line.storedA = in_.ReadJFloat();
    line.storedB = in_.ReadJFloat();
    const int n = count(in_.ReadJInt32(), kMinTimeLineKey);
    line.keys.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n && ok(); ++i) {
        ExtendParticleData::TimeLinePropertyData key;
        key.percent = in_.ReadJFloat();
        key.value = in_.ReadJFloat();
        line.keys.push_back(key);
    }
    // The type is judged only after the keys are consumed. A line of type 70 with 3 keys still has
    // to move the stream past their 30 bytes, or the next line would start in the middle of it.
    if (!ok() || !ExtendParticleData::isTimeLineType(type)) return;
    set.timeLines.try_emplace(static_cast<ExtendParticleData::TimeLineType>(type), std::move(line));
}

// --- shared resources --------------------------------------------------------------------------

void EffectFileReader::readCreateZone() {
    ParticleCustomCreateZoneData zone;
    zone.name = in_.ReadStringUTF8();
    zone.offsetX = in_.ReadJInt16();
    zone.offsetY = in_.ReadJInt16();
    const int n = count(in_.ReadJInt32(), kZonePoint);
    zone.points.reserve(static_cast<size_t>(n));
    // A point stored as the bytes 20 00 10 00 becomes 0x00100020, which pointX() and pointY()
    // split into x 16 and y 32.
    for (int i = 0; i < n && ok(); ++i) zone.points.push_back(in_.ReadInt32());
    if (ok()) keepFirst(manager_.createZones, zone.name, std::move(zone));
}

void EffectFileReader::readClipTexture() {
    ParticleClipTextureData clip;
    clip.name = in_.ReadStringUTF8();
    clip.textureName = readFileName();
    // Stored as read, so a record may hold zero or negative columns and rows.
    clip.columns = in_.ReadJInt32();
    clip.rows = in_.ReadJInt32();
    if (ok()) keepFirst(manager_.clipTextures, clip.name, std::move(clip));
}

void EffectFileReader::readDynamicTexture() {
    ParticleDynamicTextrueData dynamic;
    dynamic.name = in_.ReadStringUTF8();
    dynamic.clipName = in_.ReadStringUTF8();
    dynamic.playMode = in_.ReadInt8();
    dynamic.randomStartFrame = readFlag();
    // A step takes exactly 4 bytes, a frame and a hold count of 16 bits each.
    const int n = count(in_.ReadJInt32(), kDynamicStep);
    dynamic.sequence.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n && ok(); ++i) {
        ParticleDynamicSequenceData step;
        step.frame = in_.ReadJInt16();
        step.holdCount = in_.ReadJInt16();
        dynamic.sequence.push_back(step);
    }
    if (ok()) keepFirst(manager_.dynamicTextures, dynamic.name, std::move(dynamic));
}

// --- motion paths ------------------------------------------------------------------------------

void EffectFileReader::readPath() {
    PathData path;
    path.name = in_.ReadStringUTF8();
    path.startOffset = readVec3();
    path.startSpread = readVec3();
    path.loopForever = readFlag();
    path.repeatCount = in_.ReadJInt32();
    path.easeType = in_.ReadInt8();
    // Older files have no such byte, so the member keeps its default.
    if (version_ >= 104) path.randomizeEachPass = readFlag();
    for (int i = 0, n = count(in_.ReadJInt32(), kMinPathPoint); i < n && ok(); ++i) {
        path.points.push_back(readPathPoint());
    }
    // Paths go through the manager's addPathData() instead of keepFirst(), so what happens to a
    // taken name is decided there.
    if (ok()) manager_.addPathData(std::move(path));
}

PathPointData EffectFileReader::readPathPoint() {
    // Every field is present whatever the kind and the enabled flags say, so none of these reads
    // may be made conditional on them.
    PathPointData p;
    p.kind = in_.ReadInt8();
    p.duration = in_.ReadJFloat();
    p.durationSpread = in_.ReadJFloat();
    p.moveEase = in_.ReadInt8();
    p.end = readVec3();
    p.endSpread = readVec3();
    p.control1 = readVec3();
    p.control1Spread = readVec3();
    p.control2 = readVec3();
    p.control2Spread = readVec3();
    p.rotateRelative = readFlag();
    p.rotateEnabled = readFlag();
    p.rotateEase = in_.ReadInt8();
    p.rotation = readVec3();
    p.rotationSpread = readVec3();
    p.scaleRelative = readFlag();
    p.scaleEnabled = readFlag();
    p.scaleEase = in_.ReadInt8();
    p.scale = readVec3();
    p.scaleSpread = readVec3();
    p.skewRelative = readFlag();
    p.skewEnabled = readFlag();
    p.skewEase = in_.ReadInt8();
    p.skew = readVec2();
    p.skewSpread = readVec2();
    for (int i = 0, n = count(in_.ReadJInt16(), kMinPathEvent); i < n && ok(); ++i) {
        p.events.push_back(readPathEvent());
    }
    // After a failure this returns a partial point, and the caller adds it to its path; that path
    // is then dropped because ok() is false.
    return p;
}

EventData EffectFileReader::readPathEvent() {
    // Unlike a timed event, this record has no time in the file, so e.time keeps its default.
    EventData e;
    e.type = static_cast<float>(in_.ReadJInt32());
    e.name = in_.ReadStringUTF8();
    e.param = in_.ReadInt32();  // little-endian, unlike every other integer of the file
    e.value = in_.ReadJFloat();
    e.text = in_.ReadStringUTF8();
    return e;
}

}  // namespace cc
