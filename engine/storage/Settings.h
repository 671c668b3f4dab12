#pragma once
// The typed settings store: small values under string keys that survive restarts.
//
//   UserDefault* settings = UserDefault::getInstance();
//   int wands = settings->getIntegerForKey("_w_d_", 3);   // 3 until something is stored
//   settings->setIntegerForKey("_w_d_", wands - 1);        // on disk when this returns
//
// Every set or delete writes the whole store at once (write-through, through the atomic file
// writer), so a kill never loses more than the change in flight and never leaves a torn file.
// The game sets values rarely, so the cost does not matter. A write that fails keeps the change
// in memory and marks the store dirty; flush() tries again.
//
// The file is UserDefault::kFileName in the writable directory, read on first use: a JSON
// object of key -> bool / number / string. A missing, damaged or truncated file reads as an
// empty store (every get gives its default).
//
// A value stored with one type and read with another converts as Value does (int stored, float
// read: the same number; "12" read as int: 12; a number read as string: its decimal text).
// Engine thread; a lock makes stray calls from other threads safe.
#include <map>
#include <mutex>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.json";

    static UserDefault* getInstance();

    // Reads: the stored value, or `defaultValue` when the key has none.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());
    bool hasValueForKey(const std::string& key);

    // Writes: stored and written to disk at once.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes what an earlier failed write left unsaved. True when the file holds the store.
    bool flush();

    // Forgets the values in memory and reads the file again from the writable directory set
    // now (tests switch directories and "restart" with this).
    void reload();

    // Where the store lives (the writable directory at the last load, plus kFileName).
    std::string getFilePath();

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    void store(const std::string& key, Value value);
    bool writeFile();
    const Value* find(const std::string& key);

    std::recursive_mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::string path_;
    std::map<std::string, Value> values_;
};

}  // namespace engine
