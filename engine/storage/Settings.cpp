#include "engine/storage/Settings.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

constexpr unsigned kParseFlags = rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;
using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                     rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;

// A float in its shortest form ("0.1", not the double "0.10000000149011612"), always with a
// decimal point or exponent so that it reads back as a real number.
void writeFloat(JsonWriter& writer, float f) {
    if (!std::isfinite(f)) {
        writer.Double(static_cast<double>(f));
        return;
    }
    std::string text = Value(f).asString();  // shortest round-trip form
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefault::load() {
    loaded_ = true;
    dirty_ = false;
    values_.clear();
    path_ = FileUtils::getInstance()->getWritablePath() + kFileName;

    std::string text = FileUtils::getInstance()->getStringFromFile(path_);
    if (text.empty()) return;
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;  // damaged: an empty store
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const auto& v = it->value;
        if (v.IsBool()) {
            values_[key] = Value(v.GetBool());
        } else if (v.IsInt()) {
            values_[key] = Value(v.GetInt());
        } else if (v.IsUint()) {
            values_[key] = Value(v.GetUint());
        } else if (v.IsNumber()) {
            values_[key] = Value(v.GetDouble());
        } else if (v.IsString()) {
            values_[key] = Value(std::string(v.GetString(), v.GetStringLength()));
        }
        // Arrays, objects and nulls are not settings: passed over.
    }
}

const Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asString() : defaultValue;
}

bool UserDefault::hasValueForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return find(key) != nullptr;
}

void UserDefault::store(const std::string& key, Value value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !dirty_) return;  // nothing changes on disk
    values_[key] = std::move(value);
    dirty_ = true;
    flush();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, Value(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { store(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, Value(value)); }

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    if (values_.erase(key) == 0 && !dirty_) return;
    dirty_ = true;
    flush();
}

bool UserDefault::flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    if (!dirty_) return true;
    if (!writeFile()) return false;
    dirty_ = false;
    return true;
}

bool UserDefault::writeFile() {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values_) {  // std::map: keys in order, a stable file
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        switch (value.getType()) {
            case Value::Type::Bool: writer.Bool(value.asBool()); break;
            case Value::Type::Int: writer.Int(value.asInt()); break;
            case Value::Type::Unsigned: writer.Uint(value.asUnsigned()); break;
            case Value::Type::Float: writeFloat(writer, value.asFloat()); break;
            case Value::Type::Double: writer.Double(value.asDouble()); break;
            default: {
                std::string s = value.asString();
                writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
            }
        }
    }
    writer.EndObject();
    std::string text(buffer.GetString(), buffer.GetSize());
    text += '\n';
    return FileUtils::getInstance()->writeStringToFile(text, path_);
}

void UserDefault::reload() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    load();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    return path_;
}

}  // namespace engine
