#pragma once
// The game-action store ("gameaction.bin").
//
// A game action is a tree of ActionData records. Each record names a factory key and lists
// parameter indices into the store's typed value pools (ints, floats, 2-vectors, 3-vectors,
// strings); its children are records too. Building a record builds its children first, then
// calls the factory registered under its key with the record and the built children. The factory
// returns an engine action (deferred-release, like every engine factory) or null; the store holds
// the children only for the call and releases them when the factory returns, so a child lives on
// only inside the action that the factory built.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"
#include "qelCore/base/SingletonT.h"

namespace engine {
class Node;
}

namespace cc {

struct ActionData {
    int key = -1;
    std::vector<int> params;  // indices into the pools
    std::vector<ActionData> children;
};

class LumenActionDataManager : public SingletonT<LumenActionDataManager> {
public:
    using ActionCreaterFunc =
        std::function<engine::FiniteTimeAction*(const ActionData& data,
                                                const std::vector<engine::FiniteTimeAction*>& children)>;

    // Replaces all actions and pools with the file's; a missing or malformed file leaves the
    // store empty. The registered factories stay.
    bool initWithFile(const std::string& file);
    void clear();

    // Registers the factory of a key; a later registration replaces it.
    void registActionCreaterFunc(int key, ActionCreaterFunc factory);
    bool hasActionCreater(int key) const { return factories_.count(key) != 0; }
    size_t actionCreaterCount() const { return factories_.size(); }

    // The record tree of a game action, or null.
    const ActionData* getActionData(int actionId) const;
    int getActionIdByName(const std::string& name) const;  // -1 when unknown
    size_t actionCount() const { return actions_.size(); }

    // Builds a record (its children first); null when it has no factory or the factory fails.
    engine::FiniteTimeAction* buildAction(const ActionData& data) const;
    engine::FiniteTimeAction* createAction(int actionId) const;
    // Builds game action actionId and runs it on node, with the tag unless it is -1. Returns the
    // running action, or null when the node is null or the action cannot be built.
    engine::Action* runActionByNode(engine::Node* node, int actionId, int tag = -1) const;

    // --- parameters: parameter i of a record, read from the pool its type names ---
    bool hasIntParam(const ActionData& d, size_t i) const;
    bool hasFloatParam(const ActionData& d, size_t i) const;
    bool hasVec2Param(const ActionData& d, size_t i) const;
    bool hasVec3Param(const ActionData& d, size_t i) const;
    bool hasStringParam(const ActionData& d, size_t i) const;
    int getIntParam(const ActionData& d, size_t i, int def = 0) const;
    float getFloatParam(const ActionData& d, size_t i, float def = 0) const;
    engine::Vec2 getVec2Param(const ActionData& d, size_t i, engine::Vec2 def = {}) const;
    engine::Vec3 getVec3Param(const ActionData& d, size_t i, engine::Vec3 def = {}) const;
    std::string getStringParam(const ActionData& d, size_t i, const std::string& def = {}) const;

    const std::vector<int>& intPool() const { return ints_; }
    const std::vector<float>& floatPool() const { return floats_; }
    const std::vector<engine::Vec2>& vec2Pool() const { return vec2s_; }
    const std::vector<engine::Vec3>& vec3Pool() const { return vec3s_; }
    const std::vector<std::string>& stringPool() const { return strings_; }

private:
    friend class SingletonT<LumenActionDataManager>;
    LumenActionDataManager() = default;

    static constexpr int kMaxDepth = 64;
    engine::FiniteTimeAction* build(const ActionData& data, int depth) const;
    // The pool entry that parameter i of a record names, or null when the record has no such
    // parameter or the pool no such entry.
    template <class T>
    static const T* param(const std::vector<T>& pool, const ActionData& d, size_t i) {
        if (i >= d.params.size()) return nullptr;
        const int k = d.params[i];
        return k >= 0 && static_cast<size_t>(k) < pool.size() ? &pool[static_cast<size_t>(k)] : nullptr;
    }

    std::map<int, ActionCreaterFunc> factories_;
    std::map<int, ActionData> actions_;
    std::map<std::string, int> names_;
    std::vector<int> ints_;
    std::vector<float> floats_;
    std::vector<engine::Vec2> vec2s_;
    std::vector<engine::Vec3> vec3s_;
    std::vector<std::string> strings_;
};

}  // namespace cc
