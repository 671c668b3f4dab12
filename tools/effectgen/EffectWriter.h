#pragma once
// effectgen's writer: effect files (the particle editor's binary format, read back by
// cc::EffectFileReader) from readable JSON sources.
//
//   std::vector<uint8_t> bytes;
//   std::string error;
//   if (!effectgen::writeEffect({&fountainJson, &orbitJson}, -1, bytes, error)) puts(error.c_str());
//
// A source is one JSON object; several sources make one file, their lists concatenated in order
// (so one source may hold a single group with its parameter sets and resources). The file takes
// the version given, or the first source's "version" (106 when it has none); fields that the
// version does not have are left out, so one source also makes the files of older versions.
// Every member is optional and defaults to the record's own default (see tools/effectgen/
// README.md for the schema):
//   {"version": 106, "headerName": "...",
//    "packedAtlases": [{"name", "textureFile", "frames": [{"name", "rects": [[x, y, w, h]]}]}],
//    "groups": [{"name", "note", "position": [x, y], "zOrder", "pathName", "layers": [
//                {"name", "note", "position", "zOrder", "pathName", "emitters": [
//                 {"name", "position", "zOrder", "pathName", "children": [...]}]}]}],
//    "particleData": [{"name", "namePath", ..., "blendFunc": [src, dst],
//                      "timeLines": {"life": [[percent, value], ...], "12": {"keys": [...],
//                                    "storedA": 0, "storedB": 0}},
//                      "emitterEvents": [{"type", "time", "name", "param", "value", "text"}],
//                      "particleEvents": [...]}],
//    "createZones": [{"name", "offsetX", "offsetY", "points": [[x, y]] | "mask": ["..#.."], "cell"}],
//    "clipTextures": [{"name", "textureName", "columns", "rows"}],
//    "dynamicTextures": [{"name", "clipName", "playMode", "randomStartFrame", "sequence": [[frame, hold]]}],
//    "paths": [{"name", "startOffset": [x, y, z], "startSpread", "loopForever", "repeatCount",
//               "easeType", "randomizeEachPass", "points": [{"kind", "duration", ..., "events"}]}]}
// Time-line types and eases may be given by number or by name (timeLineTypeNames, easeNames).
#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace effectgen {

// The effect file's encodings, appended front to back.
class EffectBytes {
public:
    void i8(int v);
    void flag(bool v) { i8(v ? 1 : 0); }
    void i16(int v);                  // big-endian
    void i32(int32_t v);              // big-endian
    void i32le(int32_t v);            // little-endian (a path event's parameter, create-zone points)
    void num(double v);               // the fewest decimals (up to 9) that hold v in 32 bits
    void num(int scale, int32_t mantissa);  // exactly this encoding: mantissa / 10^scale
    void str(const std::string& s);   // up to 65535 bytes; longer texts are cut
    void raw(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The time-line type names, index = type ("maxParticles", "life", ... "burstInterval").
const std::vector<std::string>& timeLineTypeNames();
// The ease names, index = ease number ("none", "backIn", ... "sineOut").
const std::vector<std::string>& easeNames();
// The points of a create zone's "mask": a '#' in row r, column c is the point (c x cell, r x cell).
std::vector<std::pair<int, int>> maskPoints(const rapidjson::Value& mask, int cell);

// The file of the sources; false with a message naming the bad member on malformed input.
bool writeEffect(const std::vector<const rapidjson::Value*>& sources, int version, std::vector<uint8_t>& out,
                 std::string& error);

}  // namespace effectgen
