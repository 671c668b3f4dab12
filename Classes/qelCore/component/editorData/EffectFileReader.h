#pragma once
// Reads an effect file (the particle editor's binary library of effects) into an effect data
// manager. ExtendParticleDataManager::initWithFile and initWithData use it.
//
//   cc::InputStream in(bytes);
//   bool whole = cc::EffectFileReader(in, manager).read();
//
// The format, front to back, no magic, length or checksum ("v" marks a field present from that
// version on; a file above 106 reads like 106):
//   I16 version, v105 STR header, v106 packed atlases (I32 count), groups (I32), parameter sets
//   (I32), v101 create zones (I16), v102 clip textures (I16) and dynamic textures (I16), v103
//   paths (I16).
// Encodings: I8, I16, I32 big-endian signed; FLAG one byte, true only when it is 1; NUM a scale
// byte s and a big-endian I32 m, the float m / 10^s; STR a big-endian 16-bit length and UTF-8
// bytes; the parameter of a path event alone is a little-endian I32, and a create zone's points
// are little-endian 32-bit words. A count below 1 means no entries.
// Groups hold layers, layers and emitters hold emitter levels (I32 count, then emitters, each
// read with its nested level before it is stored); the reader composes the name paths
// ("group\layer\emitter\..."). See the record headers for what each field means.
//
// Rules:
// - A record is built apart and stored only when it was read completely, under a key that is
//   still free: a later record with a taken key is read and dropped (the first stays). The same
//   holds for the frames of an atlas, the layers and emitters of one parent and the time lines
//   of one set.
// - The reading stops for good at the first read past the end, and at anything no valid file can
//   hold: a count of records that the bytes left could not hold even at their smallest, emitters
//   nested deeper than kMaxEmitterDepth, a composed name path longer than kMaxNamePathBytes.
//   Every record completed before that stays. Sizes are worked out in 64 bits.
// - Values are stored as read, except that a parameter set's capacity is kept within 1 to
//   ExtendParticleData::kMaxTotalParticles, a blend factor that is not a GL ES blend factor
//   becomes the engine default's factor, a time line of a type outside 0-65 is dropped, and a
//   file name (texture, atlas image, clip image) that is not a plain relative asset name
//   (AssetReader.h) is stored empty.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Math.h"
#include "qelCore/base/InputStream.h"

namespace cc {

class ExtendParticleDataManager;
struct ExtendParticleData;
struct ParticleEmitterEditorData;
struct ParticleGroupEditorData;
struct PathPointData;
struct EventData;

class EffectFileReader {
public:
    static constexpr int kMaxEmitterDepth = 32;
    static constexpr size_t kMaxNamePathBytes = 1024;

    EffectFileReader(InputStream& in, ExtendParticleDataManager& manager) : in_(in), manager_(manager) {}

    // Reads the whole file into the manager; true when every section was read.
    bool read();

private:
    bool ok() const { return in_.ok(); }
    // The declared count of records of at least minBytes each, or 0 (and the stream failed) when
    // the bytes left could not hold them.
    int count(int32_t declared, size_t minBytes);
    bool readFlag();
    engine::Vec2 readVec2();
    engine::Vec3 readVec3();
    std::string readFileName();
    // parent + "\" + name, or "" (and the stream failed) when that would be too long.
    std::string joinNamePath(const std::string& parent, const std::string& name);

    void readPackedInfo();
    void readGroup();
    void readLayer(ParticleGroupEditorData& group);
    void readEmitterLevel(std::map<std::string, ParticleEmitterEditorData>& into, const std::string& parentPath,
                          int depth);
    void readParticleData();
    EventData readTimedEvent();
    void readTimeLine(ExtendParticleData& set);
    void readCreateZone();
    void readClipTexture();
    void readDynamicTexture();
    void readPath();
    PathPointData readPathPoint();
    EventData readPathEvent();

    InputStream& in_;
    ExtendParticleDataManager& manager_;
    int version_ = 0;
};

}  // namespace cc
