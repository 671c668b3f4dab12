#pragma once
// Lenient readers over rapidjson values: each takes a default for a missing member or a value of
// the wrong type, so a damaged data file degrades to defaults instead of failing on bad input.
#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace cc::json {

// Parses the text of a framework data file: a JSON object whose "format" member equals the given
// name. Nothing for broken JSON, another root type or another format.
std::optional<rapidjson::Document> parseDataFile(const std::string& text, const char* format);
// The same for the asset `assetName`, read through readAssetFile; nothing also when the asset
// cannot be read.
std::optional<rapidjson::Document> readDataFile(const std::string& assetName, const char* format);

const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
int getInt(const rapidjson::Value& object, const char* name, int def);
float getFloat(const rapidjson::Value& object, const char* name, float def);
bool getBool(const rapidjson::Value& object, const char* name, bool def);
std::string getString(const rapidjson::Value& object, const char* name, const std::string& def = {});

// Value conversions.
int toInt(const rapidjson::Value& v, int def);
float toFloat(const rapidjson::Value& v, float def);
engine::Vec2 toVec2(const rapidjson::Value* v, engine::Vec2 def);
engine::Vec3 toVec3(const rapidjson::Value* v, engine::Vec3 def);
engine::Size toSize(const rapidjson::Value* v, engine::Size def);
engine::Color3B toColor3B(const rapidjson::Value* v, engine::Color3B def);
// [r, g, b, a]; a 3-element array gets alpha 255.
engine::Color4B toColor4B(const rapidjson::Value* v, engine::Color4B def);

}  // namespace cc::json
