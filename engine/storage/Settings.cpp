/*
 * Keeps typed values in a map in memory and mirrors them to one JSON file. Getters go through
 * find(), which loads the file on first use. Setters and deletes run through change(), which
 * updates the map, marks it dirty and calls flush() to rewrite the whole file. If the file could
 * not be read, changes are also queued, and retryRead() merges them into the stored values before
 * a write may happen. The public methods that touch this state take the same recursive mutex,
 * because they call each other while holding it.
 */
#include "engine/storage/Settings.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// The NaN/Inf flag matches the writer's, so one stored NaN does not make the whole file fail to
// parse. Iterative parsing keeps nesting off the call stack, so a deeply nested file cannot
// overflow it.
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
    // Without the suffix a float whose text is "3" would be read back through IsInt() as an Int;
    // "3.0" comes back as a Double.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    writer.RawValue(text.c_str(), text.size(), rapidjson::kNumberType);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

// Caller holds mutex_.
void UserDefault::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefault::load() {
    // Set even when the read below fails: later attempts must go through retryRead(), since
    // another load() would clear the pending changes.
    loaded_ = true;
    dirty_ = false;
    values_.clear();
    pendingChanges_.clear();
    servedDefaults_.clear();
    unreadable_ = !readStored(values_);
    if (unreadable_) {
        logTag("UserDefault", "cannot read %s: serving defaults, the file is kept and read again before the next write",
               path_.c_str());
    }
}

bool UserDefault::readStored(Values& out) {
    out.clear();
    // Worked out again on each read, so a retry picks up a writable directory that was set after
    // the first load.
    path_ = FileUtils::getInstance()->getWritablePath() + kFileName;
    std::string text;
    if (FileUtils::getInstance()->readFile(path_, text) == FileUtils::ReadResult::Unreadable) return false;
    // A missing file is not a failure: it ends here as an empty store that may be written.
    if (text.empty()) return true;
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return true;  // damaged: an empty store
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        // The order of the tests picks the type, because a small number passes several of them: 5
        // becomes Int, 3000000000 Unsigned, 5000000000 and 0.5 Double.
        const auto& v = it->value;
        if (v.IsBool()) {
            out[key] = Value(v.GetBool());
        } else if (v.IsInt()) {
            out[key] = Value(v.GetInt());
        } else if (v.IsUint()) {
            out[key] = Value(v.GetUint());
        } else if (v.IsNumber()) {
            out[key] = Value(v.GetDouble());
        } else if (v.IsString()) {
            out[key] = Value(std::string(v.GetString(), v.GetStringLength()));
        }
        // Arrays, objects and nulls are not settings: passed over.
    }
    return true;
}

bool UserDefault::retryRead() {
    // Read into a local map, so a failed retry leaves values_ and the changes in it untouched.
    Values stored;
    if (!readStored(stored)) {
        logTag("UserDefault", "still cannot read %s: the change waits in memory", path_.c_str());
        return false;
    }
    for (auto& [key, value] : pendingChanges_) {
        // Example: the file holds 10, a get answered its default 3 and the caller then set 2. The
        // 2 is dropped and 10 stays. Had the file lacked the key, the 2 would be kept.
        if (servedDefaults_.count(key) && stored.count(key)) continue;  // computed from a default
        if (value) {
            stored[key] = std::move(*value);
        } else {
            stored.erase(key);
        }
    }
    // Nothing is lost by replacing the map: it was empty after the failed load, and each change
    // since is also in pendingChanges_.
    values_ = std::move(stored);
    pendingChanges_.clear();
    servedDefaults_.clear();
    unreadable_ = false;
    return true;
}

// The pointer leads into values_, so use it under the lock and before any change or reload.
const Value* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end()) return &it->second;
    if (unreadable_) servedDefaults_.insert(key);
    return nullptr;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v ? v->asBool() : defaultValue;
}

bool UserDefault::isFlagSetForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const Value* v = find(key);
    return v && v->getType() == Value::Type::Bool && v->asBool();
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

// Goes through find(), so while the file is unreadable a miss here also counts as an answered
// default for that key.
bool UserDefault::hasValueForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return find(key) != nullptr;
}

void UserDefault::store(const std::string& key, Value value) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    // An equal value is still passed on while dirty_ is set, so that setting it again retries the
    // unsaved write.
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value && !dirty_) return;  // nothing changes on disk
    change(key, std::move(value));
}

void UserDefault::change(const std::string& key, std::optional<Value> value) {
    // Must copy before the move below empties the value.
    if (unreadable_) pendingChanges_[key] = value;
    if (value) {
        values_[key] = std::move(*value);
    } else {
        values_.erase(key);
    }
    // Set before flush(), which returns at once on a clean store; it stays set if the write fails.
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
    // While the file cannot be read the key may still be stored there: the deletion waits too.
    if (values_.count(key) == 0 && !dirty_ && !unreadable_) return;
    change(key, std::nullopt);
}

bool UserDefault::flush() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    if (!dirty_) return true;
    // The merge comes before the write because writeFile() replaces the whole file with values_.
    if (unreadable_ && !retryRead()) return false;
    if (!writeFile()) return false;
    dirty_ = false;
    return true;
}

bool UserDefault::isReadable() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    // Puts the merged changes on disk. A failed write does not alter the answer, which is about
    // reading only; the store just stays dirty.
    if (unreadable_ && retryRead()) flush();
    return !unreadable_;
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
            // Strings land here, and a value of any other type is saved as its text.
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

// Changes not yet on disk are dropped, because load() clears both the dirty mark and the queue;
// call flush() first to keep them.
void UserDefault::reload() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    load();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // path_ is empty until the first load fills it.
    ensureLoaded();
    return path_;
}

}  // namespace engine
