/*
 * Turns JSON effect descriptions into a versioned binary effect file. writeEffect wraps each
 * source in an Obj, which checks types and remembers its place for messages; a Writer then walks
 * these objects and appends to one EffectBytes buffer. Sections are merged over the sources, a
 * count followed by the records, and the version decides which sections and fields are present.
 * The output carries no field names, so the order of the writes is the format itself. A malformed
 * source throws SourceError, which writeEffect turns into a message and a false result.
 */
#include "EffectWriter.h"

#include <climits>
#include <cstdlib>
#include <cmath>
#include <map>
#include <stdexcept>

namespace effectgen {

// --- encodings ---------------------------------------------------------------------------------

void EffectBytes::i8(int v) { bytes_.push_back(static_cast<uint8_t>(v)); }

// High byte first. Only the low 16 bits are kept, so -1 and 65535 both give FF FF.
void EffectBytes::i16(int v) {
    const auto u = static_cast<uint16_t>(v);
    bytes_.push_back(static_cast<uint8_t>(u >> 8));
    bytes_.push_back(static_cast<uint8_t>(u));
}

// High byte first as well: 1 becomes 00 00 00 01. The shifts work on the unsigned value, so a
// negative number gives its two's complement bytes.
void EffectBytes::i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(u >> shift));
}

// Low byte first, used for the points of create zones and the param of path events; the other
// integers here go high byte first.
void EffectBytes::i32le(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift <= 24; shift += 8) bytes_.push_back(static_cast<uint8_t>(u >> shift));
}

// A number takes five bytes, a scale and a mantissa, and is worth mantissa / 10^scale: 1.25 is
// scale 2 with mantissa 125.
void EffectBytes::num(int scale, int32_t mantissa) {
    i8(scale);
    i32(mantissa);
}

// Takes the smallest scale that gives v back within the tolerance, or else the largest one whose
// mantissa fits. 0.5 stops at scale 1 with mantissa 5; 1/3 has no exact match and ends at scale 9
// with 333333333.
void EffectBytes::num(double v) {
    // A NaN would slip through the range test below, since comparisons with it are false, and
    // reach a cast to int that is undefined.
    if (!std::isfinite(v)) v = 0;
    double power = 1;
    int fitting = -1;  // the most decimals whose mantissa still fits
    for (int scale = 0; scale <= 9; ++scale, power *= 10) {
        const double scaled = std::round(v * power);
        // Higher scales only enlarge the mantissa, so the search can end here: 1000/3 overflows at
        // scale 7 and is kept at scale 6 as 333333333.
        if (std::fabs(scaled) > INT32_MAX) break;
        fitting = scale;
        // The tolerance is relative for values above 1 and absolute below. It absorbs the rounding
        // of binary fractions, so that 0.1 is accepted at scale 1.
        if (std::fabs(scaled / power - v) <= 1e-12 * std::fmax(1.0, std::fabs(v))) {
            num(scale, static_cast<int32_t>(scaled));
            return;
        }
    }
    if (fitting < 0) {  // too large for any scale: the nearest end of the range
        num(0, v > 0 ? INT32_MAX : INT32_MIN);
        return;
    }
    num(fitting, static_cast<int32_t>(std::round(v * std::pow(10.0, fitting))));
}

// A 16-bit length in bytes, then the bytes without a terminator. Longer texts are cut at 65535
// bytes so that the length still matches what follows it.
void EffectBytes::str(const std::string& s) {
    const size_t n = s.size() > 0xFFFF ? 0xFFFF : s.size();
    i16(static_cast<int>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

void EffectBytes::raw(const std::vector<uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

// --- names -------------------------------------------------------------------------------------

const std::vector<std::string>& timeLineTypeNames() {
    static const std::vector<std::string> names = {
        "maxParticles", "life", "lifeVar", "angle", "angleVar", "gravityX", "gravityY", "speed", "speedVar",
        "speedScale", "areaWidth", "areaHeight", "radialAccel", "radialAccelVar", "tangentialAccel",
        "tangentialAccelVar", "radialAccelScale", "tangentialAccelScale", "startRadius", "startRadiusVar",
        "endRadius", "endRadiusVar", "rotatePerSecond", "rotatePerSecondVar", "startSize", "startSizeVar",
        "endSize", "endSizeVar", "sizeScale", "startWidth", "startWidthVar", "endWidth", "endWidthVar",
        "widthScale", "startHeight", "startHeightVar", "endHeight", "endHeightVar", "heightScale", "startSpin",
        "startSpinVar", "endSpin", "endSpinVar", "startRed", "startGreen", "startBlue", "startAlpha",
        "startRedVar", "startGreenVar", "startBlueVar", "startAlphaVar", "endRed", "endGreen", "endBlue",
        "endAlpha", "endRedVar", "endGreenVar", "endBlueVar", "endAlphaVar", "spinOffset", "spinOffsetVar",
        "alphaOverride", "spreadHalfWidth", "spreadJitter", "turnPerUpdate", "burstInterval"};
    return names;
}

// As with the time lines, the position is the stored number. "none" has to stay first, because an
// absent ease key is written as 0.
const std::vector<std::string>& easeNames() {
    static const std::vector<std::string> names = {
        "none", "backIn", "backInOut", "backOut", "bounceIn", "bounceInOut", "bounceOut", "circleIn",
        "circleInOut", "circleOut", "cubicIn", "cubicInOut", "cubicOut", "elasticIn", "elasticInOut",
        "elasticOut", "exponentialIn", "exponentialInOut", "exponentialOut", "quadraticIn", "quadraticInOut",
        "quadraticOut", "quarticIn", "quarticInOut", "quarticOut", "quinticIn", "quinticInOut", "quinticOut",
        "sineIn", "sineInOut", "sineOut"};
    return names;
}

namespace {

// The values are OpenGL's own constants, so a name and the matching number in a source give the
// same bytes.
const std::map<std::string, int>& blendFactorNames() {
    static const std::map<std::string, int> names = {
        {"ZERO", 0}, {"ONE", 1}, {"SRC_COLOR", 0x0300}, {"ONE_MINUS_SRC_COLOR", 0x0301}, {"SRC_ALPHA", 0x0302},
        {"ONE_MINUS_SRC_ALPHA", 0x0303}, {"DST_ALPHA", 0x0304}, {"ONE_MINUS_DST_ALPHA", 0x0305},
        {"DST_COLOR", 0x0306}, {"ONE_MINUS_DST_COLOR", 0x0307}, {"SRC_ALPHA_SATURATE", 0x0308}};
    return names;
}

// A malformed source, caught at writeEffect's boundary.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One JSON object of the source with the place it came from, for messages.
class Obj {
public:
    // Only a reference to the JSON value is kept, so the document must outlive the Obj. The type
    // is checked at once because FindMember may be called only on an object.
    Obj(const rapidjson::Value& value, std::string where) : v_(value), where_(std::move(where)) {
        if (!v_.IsObject()) fail("", "an object");
    }

    // Null means the key is absent. A key that is present with a JSON null gives a pointer, so the
    // typed readers below refuse it instead of using their default.
    const rapidjson::Value* get(const char* key) const {
        auto it = v_.FindMember(key);
        return it == v_.MemberEnd() ? nullptr : &it->value;
    }
    double number(const char* key, double def = 0) const {
        const rapidjson::Value* x = get(key);
        if (!x) return def;
        if (!x->IsNumber()) fail(key, "a number");
        return x->GetDouble();
    }
    int integer(const char* key, int def = 0) const {
        const rapidjson::Value* x = get(key);
        if (!x) return def;
        // IsInt is false for 2.0 as well as for values beyond 32 bits, because rapidjson keeps a
        // number written with a decimal point as a double.
        if (!x->IsInt()) fail(key, "a whole number");
        return x->GetInt();
    }
    bool boolean(const char* key, bool def = false) const {
        const rapidjson::Value* x = get(key);
        if (!x) return def;
        if (!x->IsBool()) fail(key, "true or false");
        return x->GetBool();
    }
    std::string text(const char* key) const {
        const rapidjson::Value* x = get(key);
        if (!x) return {};
        if (!x->IsString()) fail(key, "a text");
        // Passing the length keeps a text whole even when it contains a zero character.
        return {x->GetString(), x->GetStringLength()};
    }
    // An array member (empty when absent).
    const rapidjson::Value& array(const char* key) const {
        // Static, because the function returns a reference and needs something lasting to refer to
        // when the key is absent.
        static const rapidjson::Value empty(rapidjson::kArrayType);
        const rapidjson::Value* x = get(key);
        if (!x) return empty;
        if (!x->IsArray()) fail(key, "a list");
        return *x;
    }
    std::vector<Obj> objects(const char* key) const {
        std::vector<Obj> out;
        const rapidjson::Value& list = array(key);
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            // Places grow with the nesting, as in source1.groups[0].layers[2], so a message leads
            // straight to the faulty entry.
            out.emplace_back(list[i], where_ + "." + key + "[" + std::to_string(i) + "]");
        }
        return out;
    }
    // n numbers (zeros when absent).
    std::vector<double> numbers(const char* key, size_t n) const {
        std::vector<double> out(n, 0.0);
        const rapidjson::Value& list = array(key);
        // An absent key also yields an empty list, which must not count as a wrong length; a list
        // that is present has to hold exactly n entries.
        if (get(key) && list.Size() != n) fail(key, std::to_string(n) + " numbers");
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            if (!list[i].IsNumber()) fail(key, std::to_string(n) + " numbers");
            out[i] = list[i].GetDouble();
        }
        return out;
    }
    // A number, or a name of the table.
    int numberOrName(const char* key, const std::vector<std::string>& names) const {
        const rapidjson::Value* x = get(key);
        // Only a text is looked up in the table. A number goes through as it is, without a
        // comparison with the table's size, and an absent key gives 0.
        if (x && x->IsString()) return nameIndex(key, x->GetString(), names);
        return integer(key);
    }
    int nameIndex(const char* key, const std::string& name, const std::vector<std::string>& names) const {
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) return static_cast<int>(i);
        }
        fail(key, "a known name, not \"" + name + "\"");
        return 0;
    }

    [[noreturn]] void fail(const std::string& key, const std::string& wanted) const {
        // A typical message is "source1.particleData[0].duration: expected a number"; with an
        // empty key the place stands alone.
        throw SourceError(where_ + (key.empty() ? "" : "." + key) + ": expected " + wanted);
    }
    const std::string& where() const { return where_; }

private:
    const rapidjson::Value& v_;
    std::string where_;
};

// One effect file being written at a version.
class Writer {
public:
    explicit Writer(int version) : version_(version) {}

    // Use a Writer for one file only: the buffer is appended to from the version number onwards
    // and moved out at the end. The version leads because the presence of the later parts depends
    // on it.
    std::vector<uint8_t> write(const std::vector<Obj>& sources, const std::string& header) {
        b_.i16(version_);
        if (version_ >= 105) b_.str(header);
        if (version_ >= 106) section(sources, "packedAtlases", false, &Writer::packedAtlas);
        section(sources, "groups", false, &Writer::group);
        section(sources, "particleData", false, &Writer::particleData);
        if (version_ >= 101) section(sources, "createZones", true, &Writer::createZone);
        if (version_ >= 102) {
            section(sources, "clipTextures", true, &Writer::clipTexture);
            section(sources, "dynamicTextures", true, &Writer::dynamicTexture);
        }
        if (version_ >= 103) section(sources, "paths", true, &Writer::path);
        return std::move(b_.bytes());
    }

private:
    using RecordFn = void (Writer::*)(const Obj&);

    // The width of a count is part of the format and is chosen by the caller. A short count stops
    // at 32767, so it stays positive when read as a signed number.
    void count(size_t n, bool shortCount, const std::string& where) {
        if (n > static_cast<size_t>(shortCount ? 32767 : INT32_MAX)) throw SourceError(where + ": too many entries");
        if (shortCount) b_.i16(static_cast<int>(n));
        else b_.i32(static_cast<int32_t>(n));
    }

    // The section's count over all sources, then every record.
    void section(const std::vector<Obj>& sources, const char* key, bool shortCount, RecordFn fn) {
        // The records are gathered first because the count precedes them: sources with 3 and 2
        // groups give one section with count 5, in source order. A key that no source has still
        // writes a count of 0.
        std::vector<Obj> records;
        for (const Obj& s : sources) {
            for (Obj& r : s.objects(key)) records.push_back(std::move(r));
        }
        count(records.size(), shortCount, key);
        for (const Obj& r : records) (this->*fn)(r);
    }

    // The same layout as a section, but for the entries nested in a single record.
    void list(const Obj& o, const char* key, bool shortCount, RecordFn fn) {
        const std::vector<Obj> records = o.objects(key);
        count(records.size(), shortCount, o.where() + "." + key);
        for (const Obj& r : records) (this->*fn)(r);
    }

    void vec(const Obj& o, const char* key, size_t n) {
        for (double x : o.numbers(key, n)) b_.num(x);
    }

    void packedAtlas(const Obj& o) {
        b_.str(o.text("name"));
        b_.str(o.text("textureFile"));
        list(o, "frames", false, &Writer::packedFrame);
    }

    void packedFrame(const Obj& o) {
        b_.str(o.text("name"));
        const rapidjson::Value& rects = o.array("rects");
        count(rects.Size(), false, o.where());
        for (const auto& r : rects.GetArray()) {
            if (!r.IsArray() || r.Size() != 4) o.fail("rects", "[x, y, width, height] entries");
            int v[4];
            for (int i = 0; i < 4; ++i) {
                // The range takes in both the signed and the unsigned reading of 16 bits; anything
                // outside would lose bits in the packing below.
                if (!r[i].IsInt() || r[i].GetInt() < -32768 || r[i].GetInt() > 65535) o.fail("rects", "16-bit whole numbers");
                v[i] = r[i].GetInt();
            }
            // Two values share one integer, the first in the high half. The mask stops a negative
            // second value from overwriting the first: x 2 and y -1 give 0x0002FFFF.
            b_.i32(static_cast<int32_t>((static_cast<uint32_t>(v[0]) << 16) | (static_cast<uint32_t>(v[1]) & 0xFFFF)));
            b_.i32(static_cast<int32_t>((static_cast<uint32_t>(v[2]) << 16) | (static_cast<uint32_t>(v[3]) & 0xFFFF)));
        }
    }

    // Group and layer records share their head; the emitter's lacks the note.
    void nodeHead(const Obj& o, bool withNote) {
        b_.str(o.text("name"));
        if (withNote) b_.str(o.text("note"));
        vec(o, "position", 2);
        b_.i32(o.integer("zOrder"));
        // The path name appears from the same version as the paths section it refers to.
        if (version_ >= 103) b_.str(o.text("pathName"));
    }

    void group(const Obj& o) {
        nodeHead(o, true);
        list(o, "layers", false, &Writer::layer);
    }

    void layer(const Obj& o) {
        nodeHead(o, true);
        list(o, "emitters", false, &Writer::emitter);
    }

    void emitter(const Obj& o) {
        nodeHead(o, false);
        // Children are full emitter records, so this recurses to the depth of the source; an
        // emitter without children ends its branch with a count of 0.
        list(o, "children", false, &Writer::emitter);
    }

    // A number is passed on as given; a name must be in the table, and anything else ends the
    // writing with an error.
    int blendFactor(const Obj& o, const rapidjson::Value& v) {
        if (v.IsInt()) return v.GetInt();
        if (v.IsString()) {
            auto it = blendFactorNames().find(v.GetString());
            if (it != blendFactorNames().end()) return it->second;
        }
        o.fail("blendFunc", "GL blend factors (numbers or names such as \"SRC_ALPHA\")");
    }

    // The fields of later versions sit between the older ones and not at the end, so moving a line
    // or its version test shifts all that follows. Absent keys mostly become 0, false or an empty
    // text, but a few have other defaults: 20 particles, a duration of 1, one loop, and true for
    // loopForever and continuousEmission.
    void particleData(const Obj& o) {
        b_.str(o.text("name"));
        b_.str(o.text("namePath"));
        b_.str(o.text("pathName"));
        b_.str(o.text("textureName"));
        if (version_ >= 106) b_.str(o.text("packedName"));
        b_.str(o.text("deathGroupName"));
        if (version_ >= 101) b_.str(o.text("createZoneName"));
        b_.flag(o.boolean("rotationIsDir"));
        b_.flag(o.boolean("loopForever", true));
        b_.i8(o.integer("emitterMode"));
        b_.i8(o.integer("positionType"));
        b_.i32(o.integer("totalParticles", 20));
        b_.num(o.number("duration", 1.0));
        b_.i32(o.integer("maxLoops", 1));
        b_.i8(o.integer("emitShape"));
        b_.flag(o.boolean("emitOnEdge"));
        b_.flag(o.boolean("autoRemoveOnFinish"));
        b_.flag(o.boolean("separateXYSize"));
        const rapidjson::Value& blend = o.array("blendFunc");
        // The key is tested as well as the size, so an empty list in the source is refused while
        // an absent one is written as two zeros.
        if (o.get("blendFunc") && blend.Size() != 2) o.fail("blendFunc", "[source, destination]");
        b_.i16(blend.Size() == 2 ? blendFactor(o, blend[0]) : 0);
        b_.i16(blend.Size() == 2 ? blendFactor(o, blend[1]) : 0);
        b_.flag(o.boolean("continuousEmission", true));
        if (version_ >= 101) b_.i8(o.integer("colorMode"));
        if (version_ >= 105) {
            // The order of these names is the order of the flags in the file.
            for (const char* flag : {"sharedStartColor", "sharedStartSize", "constantSize", "evenAngleSpread",
                                     "inheritParentAngle", "inheritParentSpeed", "inheritParentColor"}) {
                b_.flag(o.boolean(flag));
            }
        }
        if (version_ >= 102) {
            b_.str(o.text("dynamicTextureName"));
            list(o, "emitterEvents", false, &Writer::timedEvent);
            list(o, "particleEvents", false, &Writer::timedEvent);
        }
        timeLines(o);
    }

    void timedEvent(const Obj& o) {
        b_.i32(o.integer("type"));
        b_.num(o.number("time"));
        b_.str(o.text("name"));
        b_.i32(o.integer("param"));
        b_.num(o.number("value"));
        b_.str(o.text("text"));
    }

    // A time line is given either as a bare list of keys or as an object with "storedA", "storedB"
    // and "keys". Both make the same record: the type, the two stored numbers, the key count and
    // the pairs. "life" with [[0, 1], [50, 2]] gives type 1, 0, 0, count 2 and then the four
    // numbers.
    void timeLines(const Obj& o) {
        const rapidjson::Value* lines = o.get("timeLines");
        if (!lines) {
            b_.i16(0);
            return;
        }
        if (!lines->IsObject()) o.fail("timeLines", "an object of time lines by type");
        count(lines->MemberCount(), true, o.where() + ".timeLines");
        for (const auto& line : lines->GetObject()) {
            const std::string typeName = line.name.GetString();
            const std::string where = o.where() + ".timeLines." + typeName;
            char* end = nullptr;
            const long number = std::strtol(typeName.c_str(), &end, 10);
            // "7" is taken as the type number itself, while "7x" stops before its end and is
            // looked up as a name. An empty text would also end at the terminator, so it is ruled
            // out separately.
            const bool numeric = !typeName.empty() && *end == '\0';
            b_.i16(numeric ? static_cast<int>(number) : o.nameIndex("timeLines", typeName, timeLineTypeNames()));
            const rapidjson::Value* keys = &line.value;
            double storedA = 0, storedB = 0;
            if (line.value.IsObject()) {
                const Obj full(line.value, where);
                storedA = full.number("storedA");
                storedB = full.number("storedB");
                // The list belongs to the document, or is the shared empty one, so the pointer
                // stays valid after full is gone.
                keys = &full.array("keys");
            }
            if (!keys->IsArray()) throw SourceError(where + ": expected a list of [percent, value] keys");
            b_.num(storedA);
            b_.num(storedB);
            count(keys->Size(), false, where);
            for (const auto& key : keys->GetArray()) {
                if (!key.IsArray() || key.Size() != 2 || !key[0].IsNumber() || !key[1].IsNumber()) {
                    throw SourceError(where + ": expected [percent, value] keys");
                }
                b_.num(key[0].GetDouble());
                b_.num(key[1].GetDouble());
            }
        }
    }

    // Points drawn in the mask come first and the listed ones are appended; duplicates are kept.
    // The cell size scales only the mask, while listed points are used as written.
    void createZone(const Obj& o) {
        b_.str(o.text("name"));
        b_.i16(o.integer("offsetX"));
        b_.i16(o.integer("offsetY"));
        std::vector<std::pair<int, int>> points;
        if (const rapidjson::Value* mask = o.get("mask")) {
            if (!mask->IsArray()) o.fail("mask", "a list of rows");
            points = maskPoints(*mask, o.integer("cell", 1));
        }
        for (const auto& p : o.array("points").GetArray()) {
            if (!p.IsArray() || p.Size() != 2 || !p[0].IsInt() || !p[1].IsInt()) o.fail("points", "[x, y] entries");
            points.emplace_back(p[0].GetInt(), p[1].GetInt());
        }
        count(points.size(), false, o.where());
        for (const auto& p : points) {
            // Packed like the rectangles of a frame but stored low byte first: (1, 2) is
            // 0x00010002 and is written as 02 00 01 00.
            b_.i32le(static_cast<int32_t>((static_cast<uint32_t>(p.first) << 16) | (static_cast<uint32_t>(p.second) & 0xFFFF)));
        }
    }

    void clipTexture(const Obj& o) {
        b_.str(o.text("name"));
        b_.str(o.text("textureName"));
        b_.i32(o.integer("columns"));
        b_.i32(o.integer("rows"));
    }

    void dynamicTexture(const Obj& o) {
        b_.str(o.text("name"));
        // Records refer to one another by name, and the name is written without a check that such
        // a clip exists.
        b_.str(o.text("clipName"));
        b_.i8(o.integer("playMode"));
        b_.flag(o.boolean("randomStartFrame"));
        const rapidjson::Value& steps = o.array("sequence");
        count(steps.Size(), false, o.where());
        for (const auto& step : steps.GetArray()) {
            if (!step.IsArray() || step.Size() != 2 || !step[0].IsInt() || !step[1].IsInt()) {
                o.fail("sequence", "[frame, hold] entries");
            }
            b_.i16(step[0].GetInt());
            b_.i16(step[1].GetInt());
        }
    }

    void path(const Obj& o) {
        b_.str(o.text("name"));
        vec(o, "startOffset", 3);
        vec(o, "startSpread", 3);
        b_.flag(o.boolean("loopForever"));
        b_.i32(o.integer("repeatCount"));
        b_.i8(o.numberOrName("easeType", easeNames()));
        // This flag comes before the points, so a reader has to know the version to find where
        // they begin.
        if (version_ >= 104) b_.flag(o.boolean("randomizeEachPass"));
        list(o, "points", false, &Writer::pathPoint);
    }

    // Rotation, scale and skew repeat one pattern: relative flag, enabled flag, ease, value,
    // spread. The values are written even when their part is not enabled, so everything up to the
    // events keeps the same order of fields. Skew has two components where the others have three.
    void pathPoint(const Obj& o) {
        b_.i8(o.integer("kind"));
        b_.num(o.number("duration"));
        b_.num(o.number("durationSpread"));
        b_.i8(o.numberOrName("moveEase", easeNames()));
        for (const char* v : {"end", "endSpread", "control1", "control1Spread", "control2", "control2Spread"}) vec(o, v, 3);
        b_.flag(o.boolean("rotateRelative"));
        b_.flag(o.boolean("rotateEnabled"));
        b_.i8(o.numberOrName("rotateEase", easeNames()));
        vec(o, "rotation", 3);
        vec(o, "rotationSpread", 3);
        b_.flag(o.boolean("scaleRelative"));
        b_.flag(o.boolean("scaleEnabled"));
        b_.i8(o.numberOrName("scaleEase", easeNames()));
        vec(o, "scale", 3);
        vec(o, "scaleSpread", 3);
        b_.flag(o.boolean("skewRelative"));
        b_.flag(o.boolean("skewEnabled"));
        b_.i8(o.numberOrName("skewEase", easeNames()));
        vec(o, "skew", 2);
        vec(o, "skewSpread", 2);
        // The count of events is a short one, unlike those of the other nested lists.
        list(o, "events", true, &Writer::pathEvent);
    }

    void pathEvent(const Obj& o) {
        b_.i32(o.integer("type"));
        b_.str(o.text("name"));
        // Low byte first, although the type just before it goes high byte first.
        b_.i32le(o.integer("param"));
        b_.num(o.number("value"));
        b_.str(o.text("text"));
    }

    int version_;
    EffectBytes b_;
};

}  // namespace

// Each '#' gives the position of its cell, column across and row down from the first text: column
// 2 of row 1 with cell 8 is (16, 8). Other characters are empty, and rows may differ in length.
std::vector<std::pair<int, int>> maskPoints(const rapidjson::Value& mask, int cell) {
    std::vector<std::pair<int, int>> points;
    if (!mask.IsArray()) return points;
    for (rapidjson::SizeType row = 0; row < mask.Size(); ++row) {
        // A row that is not a text gives no points but still takes up its place, so the rows after
        // it keep their position.
        if (!mask[row].IsString()) continue;
        const std::string line = mask[row].GetString();
        for (size_t column = 0; column < line.size(); ++column) {
            if (line[column] == '#') points.emplace_back(static_cast<int>(column) * cell, static_cast<int>(row) * cell);
        }
    }
    return points;
}

// The JSON values must stay alive during the call, since they are only referred to. On failure out
// keeps its earlier contents, because it is assigned only once the whole file is written; on
// success error is left alone.
bool writeEffect(const std::vector<const rapidjson::Value*>& sources, int version, std::vector<uint8_t>& out,
                 std::string& error) {
    try {
        std::vector<Obj> objects;
        for (size_t i = 0; i < sources.size(); ++i) objects.emplace_back(*sources[i], "source" + std::to_string(i + 1));
        // A negative version asks for the one in the first source, or 106 when it names none. The
        // later sources add records, but their version and header name are not read.
        if (version < 0) version = objects.empty() ? 106 : objects.front().integer("version", 106);
        const std::string header = objects.empty() ? std::string() : objects.front().text("headerName");
        out = Writer(version).write(objects, header);
        return true;
    } catch (const SourceError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace effectgen
