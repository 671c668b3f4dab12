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
// A file that exists but cannot be read (out of file descriptors, an I/O error, no permission;
// or no writable directory set yet) is never written over: the store serves defaults and keeps
// changes in memory, and tries the read again before each write. Once the read succeeds the
// stored values come back and the changes made meanwhile are applied over them, except for a key
// whose get answered its default meanwhile: its new value was likely computed from that default,
// so the stored value wins.
//
// A value stored with one type and read with another converts as Value does (int stored, float
// read: the same number; "12" read as int: 12; a number read as string: its decimal text).
// Engine thread; a lock makes stray calls from other threads safe.
#include <map>
#include <mutex>
#include <optional>
#include <set>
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
    // True only when the key holds the bool true. A number under the same key (another part of
    // the game keeping its own value there) is no flag.
    bool isFlagSetForKey(const std::string& key);

    // Writes: stored and written to disk at once.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes what an earlier failed write left unsaved. True when the file holds the store.
    bool flush();

    // False while the file exists but cannot be read (see above); tries the read again first.
    // Callers that keep stored values in fields check it before writing them back.
    bool isReadable();

    // Forgets the values in memory and reads the file again from the writable directory set
    // now (tests switch directories and "restart" with this).
    void reload();

    // Where the store lives (the writable directory at the last load, plus kFileName).
    std::string getFilePath();

private:
    UserDefault() = default;
    using Values = std::map<std::string, Value>;
    void ensureLoaded();
    void load();
    // Reads the file at path_ (from the writable directory set now) into `out`; false when it
    // exists but cannot be read.
    bool readStored(Values& out);
    // After a failed load: reads again and, on success, applies the changes made meanwhile.
    bool retryRead();
    void store(const std::string& key, Value value);
    void change(const std::string& key, std::optional<Value> value);
    bool writeFile();
    const Value* find(const std::string& key);

    std::recursive_mutex mutex_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::string path_;
    Values values_;
    // While the file cannot be read: the changes made (a null value is a deletion) and the keys
    // whose gets answered their default.
    bool unreadable_ = false;
    std::map<std::string, std::optional<Value>> pendingChanges_;
    std::set<std::string> servedDefaults_;
};

}  // namespace engine
