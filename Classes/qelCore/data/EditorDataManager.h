#pragma once
// The editor data table ("gamedata.bin"): tables by type id, each a list of elements (rows) of
// fields (cells). A cell holds a number, a text, or a list of them. The game reads animation ids,
// text keys and tuning values by (type, element, field).
//
// The manager also keeps the editor's 16-bit system variables, whose listeners run at once or,
// for the deferred kind, at the next engine tick.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "qelCore/base/SingletonT.h"

namespace cc {

// One element of a cell: a number or a text.
struct EditorAtom {
    bool isText = false;
    double number = 0;
    std::string text;

    int asInt() const;
    float asFloat() const;
    std::string asString() const;
};
using EditorCell = std::vector<EditorAtom>;  // a scalar cell has one atom

// A skeleton animation entry: the files behind a name.
struct SpineAnimationData {
    std::string name;
    std::string skeletonFile;
    std::string atlasFile;
};

class EditorDataManager : public SingletonT<EditorDataManager> {
public:
    using VariableListener = std::function<void(int16_t oldValue, int16_t newValue)>;

    // Replaces all data with the file's; a missing or malformed file leaves the manager empty.
    bool initGameDataWithFile(const std::string& file);
    void clear();
    bool empty() const { return tables_.empty(); }

    // The cell as a list of T (int, float or std::string); empty when the cell is missing.
    template <class T>
    std::vector<T> getVector(int type, int element, int field) const {
        std::vector<T> out;
        if (const EditorCell* c = cell(type, element, field)) {
            out.reserve(c->size());
            for (const EditorAtom& a : *c) {
                if constexpr (std::is_same_v<T, std::string>) out.push_back(a.asString());
                else if constexpr (std::is_floating_point_v<T>) out.push_back(static_cast<T>(a.asFloat()));
                else out.push_back(static_cast<T>(a.asInt()));
            }
        }
        return out;
    }
    // The first atom of the cell; "" / def when missing.
    std::string getString(int type, int element, int field) const;
    int getInt(int type, int element, int field, int def = 0) const;
    float getFloat(int type, int element, int field, float def = 0) const;
    int getElementCount(int type) const;
    int getFieldCount(int type, int element) const;
    const EditorCell* cell(int type, int element, int field) const;

    const std::vector<std::string>& getSounds() const { return sounds_; }
    // The skeleton entry of a name, or null.
    const SpineAnimationData* getSpineAnimationDataBy(const std::string& name) const;

    // --- system variables ---
    int16_t getSystemVariateValue(int id) const;
    // Stores the value; the variable's listener then gets (old, new), at once or at the next tick.
    void setSystemVariateValue(int id, int16_t value);
    void setSystemVariateListener(int id, VariableListener listener, bool deferred);

private:
    friend class SingletonT<EditorDataManager>;
    EditorDataManager() = default;

    struct Listener {
        VariableListener fn;
        bool deferred = false;
    };

    std::map<int, std::vector<std::vector<EditorCell>>> tables_;
    std::vector<std::string> sounds_;
    std::map<std::string, SpineAnimationData> skeletons_;
    std::map<int, int16_t> variables_;
    std::map<int, Listener> listeners_;
};

}  // namespace cc
