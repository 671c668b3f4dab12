/*
 * Loads action trees and typed value pools from a parsed JSON document, then turns a tree into an
 * engine action on request. Building goes depth first: finished children are handed to the factory
 * under the record's key, and factories read their values back through the typed getters.
 * Factories are kept apart from the loaded data, so they survive a reload but must be registered
 * before anything is built.
 */
#include "qelCore/data/LumenActionDataManager.h"

#include "engine/core/Node.h"
#include "qelCore/base/JsonRead.h"

namespace cc {
namespace {

// The root is depth 0, so 65 nested levels load and a record at depth 65 is refused.
constexpr int kMaxRecordDepth = 64;

bool readRecord(const rapidjson::Value& v, ActionData& out, int depth) {
    if (!v.IsObject() || depth > kMaxRecordDepth) return false;
    out.key = json::getInt(v, "key", -1);
    // A bad index falls back to -1 instead of being skipped, so later parameters keep their
    // positions; param() treats -1 as missing.
    if (const auto* params = json::member(v, "params"); params && params->IsArray())
        for (auto& p : params->GetArray()) out.params.push_back(json::toInt(p, -1));
    if (const auto* children = json::member(v, "children"); children && children->IsArray()) {
        for (auto& c : children->GetArray()) {
            ActionData child;
            // A refused child is dropped while its parent stays, so later siblings move down:
            // without child 0, child 1 takes its place.
            if (readRecord(c, child, depth + 1)) out.children.push_back(std::move(child));
        }
    }
    return true;
}

}  // namespace

void LumenActionDataManager::clear() {
    actions_.clear();
    names_.clear();
    ints_.clear();
    floats_.clear();
    vec2s_.clear();
    vec3s_.clear();
    strings_.clear();
}

bool LumenActionDataManager::initWithFile(const std::string& file) {
    // Clearing before the read means a failed load also discards the old data; pointers from
    // getActionData() dangle either way.
    clear();
    auto doc = json::readDataFile(file, "qel.gameaction");
    if (!doc) return false;

    // Every pool keeps one slot per array element, bad ones included, because records refer to
    // values by position.
    if (const auto* a = json::member(*doc, "ints"); a && a->IsArray())
        for (auto& v : a->GetArray()) ints_.push_back(json::toInt(v, 0));
    if (const auto* a = json::member(*doc, "floats"); a && a->IsArray())
        for (auto& v : a->GetArray()) floats_.push_back(json::toFloat(v, 0));
    if (const auto* a = json::member(*doc, "vec2"); a && a->IsArray())
        for (auto& v : a->GetArray()) vec2s_.push_back(json::toVec2(&v, {}));
    if (const auto* a = json::member(*doc, "vec3"); a && a->IsArray())
        for (auto& v : a->GetArray()) vec3s_.push_back(json::toVec3(&v, {}));
    if (const auto* a = json::member(*doc, "strings"); a && a->IsArray())
        for (auto& v : a->GetArray())
            strings_.push_back(v.IsString() ? std::string(v.GetString(), v.GetStringLength()) : std::string());

    if (const auto* actions = json::member(*doc, "actions"); actions && actions->IsArray()) {
        for (auto& a : actions->GetArray()) {
            if (!a.IsObject()) continue;
            const int id = json::getInt(a, "id", -1);
            const auto* root = json::member(a, "root");
            ActionData data;
            if (id < 0 || !root || !readRecord(*root, data, 0)) continue;
            // For a repeated id the last record wins, though names given by earlier ones still
            // lead to that id.
            actions_[id] = std::move(data);
            const std::string name = json::getString(a, "name");
            if (!name.empty()) names_[name] = id;
        }
    }
    return true;
}

void LumenActionDataManager::registActionCreaterFunc(int key, ActionCreaterFunc factory) {
    // An empty function unregisters the key, so build() never meets an empty factory, whose call
    // would throw.
    if (factory) factories_[key] = std::move(factory);
    else factories_.erase(key);
}

const ActionData* LumenActionDataManager::getActionData(int actionId) const {
    auto it = actions_.find(actionId);
    return it == actions_.end() ? nullptr : &it->second;
}

int LumenActionDataManager::getActionIdByName(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? -1 : it->second;
}

engine::FiniteTimeAction* LumenActionDataManager::build(const ActionData& data, int depth) const {
    if (depth > kMaxDepth) return nullptr;
    auto it = factories_.find(data.key);
    if (it == factories_.end()) return nullptr;
    // Copy the factory: a factory may register factories while it runs.
    ActionCreaterFunc factory = it->second;
    std::vector<engine::FiniteTimeAction*> children;
    children.reserve(data.children.size());
    for (const ActionData& c : data.children) {
        // A child that cannot be built is left out, so the factory gets a shorter list, not a null
        // entry. The extra reference keeps each child alive until the factory has returned.
        if (engine::FiniteTimeAction* child = build(c, depth + 1)) {
            child->retain();
            children.push_back(child);
        }
    }
    engine::FiniteTimeAction* action = factory(data, children);
    for (engine::FiniteTimeAction* child : children) child->release();
    return action;
}

engine::FiniteTimeAction* LumenActionDataManager::buildAction(const ActionData& data) const { return build(data, 0); }

engine::FiniteTimeAction* LumenActionDataManager::createAction(int actionId) const {
    const ActionData* data = getActionData(actionId);
    return data ? build(*data, 0) : nullptr;
}

engine::Action* LumenActionDataManager::runActionByNode(engine::Node* node, int actionId, int tag) const {
    if (!node) return nullptr;
    engine::FiniteTimeAction* action = createAction(actionId);
    if (!action) return nullptr;
    if (tag != -1) action->setTag(tag);
    return node->runAction(action);
}

// These tests check the pointer from param(), not the value, so a stored 0 or empty string counts
// as present.
bool LumenActionDataManager::hasIntParam(const ActionData& d, size_t i) const { return param(ints_, d, i); }
bool LumenActionDataManager::hasFloatParam(const ActionData& d, size_t i) const { return param(floats_, d, i); }
bool LumenActionDataManager::hasVec2Param(const ActionData& d, size_t i) const { return param(vec2s_, d, i); }
bool LumenActionDataManager::hasVec3Param(const ActionData& d, size_t i) const { return param(vec3s_, d, i); }
bool LumenActionDataManager::hasStringParam(const ActionData& d, size_t i) const { return param(strings_, d, i); }

// With params {2, -1} and ints {5, 6, 7}, parameter 0 gives ints_[2], which is 7, while parameters
// 1 and 2 give def.
int LumenActionDataManager::getIntParam(const ActionData& d, size_t i, int def) const {
    const int* v = param(ints_, d, i);
    return v ? *v : def;
}
float LumenActionDataManager::getFloatParam(const ActionData& d, size_t i, float def) const {
    const float* v = param(floats_, d, i);
    return v ? *v : def;
}
engine::Vec2 LumenActionDataManager::getVec2Param(const ActionData& d, size_t i, engine::Vec2 def) const {
    const engine::Vec2* v = param(vec2s_, d, i);
    return v ? *v : def;
}
engine::Vec3 LumenActionDataManager::getVec3Param(const ActionData& d, size_t i, engine::Vec3 def) const {
    const engine::Vec3* v = param(vec3s_, d, i);
    return v ? *v : def;
}
// Returns a copy, so the text outlives a later clear() of the pool.
std::string LumenActionDataManager::getStringParam(const ActionData& d, size_t i, const std::string& def) const {
    const std::string* v = param(strings_, d, i);
    return v ? *v : def;
}

}  // namespace cc
