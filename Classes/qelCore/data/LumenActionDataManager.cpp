#include "qelCore/data/LumenActionDataManager.h"

#include "engine/core/Node.h"
#include "qelCore/base/JsonRead.h"

namespace cc {
namespace {

constexpr int kMaxRecordDepth = 64;

bool readRecord(const rapidjson::Value& v, ActionData& out, int depth) {
    if (!v.IsObject() || depth > kMaxRecordDepth) return false;
    out.key = json::getInt(v, "key", -1);
    if (const auto* params = json::member(v, "params"); params && params->IsArray())
        for (auto& p : params->GetArray()) out.params.push_back(json::toInt(p, -1));
    if (const auto* children = json::member(v, "children"); children && children->IsArray()) {
        for (auto& c : children->GetArray()) {
            ActionData child;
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
    clear();
    auto doc = json::readDataFile(file, "qel.gameaction");
    if (!doc) return false;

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
            actions_[id] = std::move(data);
            const std::string name = json::getString(a, "name");
            if (!name.empty()) names_[name] = id;
        }
    }
    return true;
}

void LumenActionDataManager::registActionCreaterFunc(int key, ActionCreaterFunc factory) {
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

int LumenActionDataManager::index(const ActionData& d, size_t i) { return i < d.params.size() ? d.params[i] : -1; }

bool LumenActionDataManager::hasIntParam(const ActionData& d, size_t i) const {
    int k = index(d, i);
    return k >= 0 && static_cast<size_t>(k) < ints_.size();
}
bool LumenActionDataManager::hasFloatParam(const ActionData& d, size_t i) const {
    int k = index(d, i);
    return k >= 0 && static_cast<size_t>(k) < floats_.size();
}
bool LumenActionDataManager::hasVec2Param(const ActionData& d, size_t i) const {
    int k = index(d, i);
    return k >= 0 && static_cast<size_t>(k) < vec2s_.size();
}
bool LumenActionDataManager::hasVec3Param(const ActionData& d, size_t i) const {
    int k = index(d, i);
    return k >= 0 && static_cast<size_t>(k) < vec3s_.size();
}
bool LumenActionDataManager::hasStringParam(const ActionData& d, size_t i) const {
    int k = index(d, i);
    return k >= 0 && static_cast<size_t>(k) < strings_.size();
}

int LumenActionDataManager::getIntParam(const ActionData& d, size_t i, int def) const {
    return hasIntParam(d, i) ? ints_[static_cast<size_t>(index(d, i))] : def;
}
float LumenActionDataManager::getFloatParam(const ActionData& d, size_t i, float def) const {
    return hasFloatParam(d, i) ? floats_[static_cast<size_t>(index(d, i))] : def;
}
engine::Vec2 LumenActionDataManager::getVec2Param(const ActionData& d, size_t i, engine::Vec2 def) const {
    return hasVec2Param(d, i) ? vec2s_[static_cast<size_t>(index(d, i))] : def;
}
engine::Vec3 LumenActionDataManager::getVec3Param(const ActionData& d, size_t i, engine::Vec3 def) const {
    return hasVec3Param(d, i) ? vec3s_[static_cast<size_t>(index(d, i))] : def;
}
std::string LumenActionDataManager::getStringParam(const ActionData& d, size_t i, const std::string& def) const {
    return hasStringParam(d, i) ? strings_[static_cast<size_t>(index(d, i))] : def;
}

}  // namespace cc
