/*
 * Parses data files and turns their values into engine types, putting the caller's default in
 * place of what does not fit. The named getters find a value through member and convert it, and
 * the vector and colour readers apply the same number conversions to each array element. Only the
 * two file readers can report failure, by returning nothing.
 */
#include "qelCore/base/JsonRead.h"

#include <cmath>

#include "qelCore/base/AssetReader.h"
#include "qelCore/base/Tools.h"

namespace cc::json {

std::optional<rapidjson::Document> parseDataFile(const std::string& text, const char* format) {
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap: a file of deeply nested brackets cannot
    // run the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    // A null format skips this check. A missing or non-string "format" member reads as an empty
    // string.
    if (format && getString(doc, "format") != format) return std::nullopt;
    return doc;
}

std::optional<rapidjson::Document> readDataFile(const std::string& assetName, const char* format) {
    auto text = readAssetFile(assetName);
    if (!text) return std::nullopt;
    return parseDataFile(*text, format);
}

// The pointer refers into the object, so it is valid only while the document lives and is
// unchanged. Null means that the member is absent or that the value is not an object.
const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

int toInt(const rapidjson::Value& v, int def) {
    if (v.IsInt()) return v.GetInt();
    // Numbers that are not plain ints, such as 2.5 or 3000000000, take the route through double.
    if (v.IsNumber()) {
        const double d = v.GetDouble();
        return std::isfinite(d) ? Tools::toInt(d) : def;
    }
    if (v.IsBool()) return v.GetBool() ? 1 : 0;
    return def;
}

float toFloat(const rapidjson::Value& v, float def) {
    if (!v.IsNumber()) return def;
    double d = v.GetDouble();
    // The limit lies just under the largest float, so the cast stays in range: 1e39 gives the
    // default.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return def;
    return static_cast<float>(d);
}

int getInt(const rapidjson::Value& object, const char* name, int def) {
    const rapidjson::Value* v = member(object, name);
    return v ? toInt(*v, def) : def;
}

float getFloat(const rapidjson::Value& object, const char* name, float def) {
    const rapidjson::Value* v = member(object, name);
    return v ? toFloat(*v, def) : def;
}

bool getBool(const rapidjson::Value& object, const char* name, bool def) {
    const rapidjson::Value* v = member(object, name);
    if (!v) return def;
    if (v->IsBool()) return v->GetBool();
    // Any nonzero number counts as true, even 0.5, while the string "true" gives the default.
    if (v->IsNumber()) return v->GetDouble() != 0;
    return def;
}

std::string getString(const rapidjson::Value& object, const char* name, const std::string& def) {
    const rapidjson::Value* v = member(object, name);
    if (!v || !v->IsString()) return def;
    // Passing the length keeps text after an embedded NUL character.
    return std::string(v->GetString(), v->GetStringLength());
}

engine::Vec2 toVec2(const rapidjson::Value* v, engine::Vec2 def) {
    if (!v || !v->IsArray() || v->Size() < 2) return def;
    // Defaults apply per element: [5, "x"] with default (1, 2) gives (5, 2). An array that is too
    // short gives the whole default, and extra elements are ignored.
    return {toFloat((*v)[0], def.x), toFloat((*v)[1], def.y)};
}

engine::Vec3 toVec3(const rapidjson::Value* v, engine::Vec3 def) {
    if (!v || !v->IsArray() || v->Size() < 3) return def;
    return {toFloat((*v)[0], def.x), toFloat((*v)[1], def.y), toFloat((*v)[2], def.z)};
}

engine::Size toSize(const rapidjson::Value* v, engine::Size def) {
    engine::Vec2 p = toVec2(v, {def.width, def.height});
    return {p.x, p.y};
}

namespace {
uint8_t toByte(const rapidjson::Value& v, uint8_t def) {
    int i = toInt(v, def);
    // Clamping comes before the cast, which would otherwise wrap: 300 becomes 255, not 44, and -5
    // becomes 0.
    return static_cast<uint8_t>(i < 0 ? 0 : (i > 255 ? 255 : i));
}
}  // namespace

engine::Color3B toColor3B(const rapidjson::Value* v, engine::Color3B def) {
    if (!v || !v->IsArray() || v->Size() < 3) return def;
    return {toByte((*v)[0], def.r), toByte((*v)[1], def.g), toByte((*v)[2], def.b)};
}

engine::Color4B toColor4B(const rapidjson::Value* v, engine::Color4B def) {
    if (!v || !v->IsArray() || v->Size() < 3) return def;
    // def.a counts only when a fourth element is present but unusable; [10, 20, 30] is opaque
    // whatever the default alpha.
    uint8_t a = v->Size() >= 4 ? toByte((*v)[3], def.a) : 255;
    return {toByte((*v)[0], def.r), toByte((*v)[1], def.g), toByte((*v)[2], def.b), a};
}

}  // namespace cc::json
