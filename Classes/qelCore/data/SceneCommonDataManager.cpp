/*
 * Parses a JSON document into animations, each holding actions, which hold sequences of frames.
 * The file may shorten several levels, and the readers here bring those short forms to the one
 * full structure. Each finished animation is then indexed by id and by name, and the getters hand
 * out shared pointers to it, so a caller's animation outlives a clear() or a reload.
 */
#include "qelCore/data/SceneCommonDataManager.h"

#include "qelCore/base/JsonRead.h"

namespace cc {
namespace {

AnimationFrame readFrame(const rapidjson::Value& f) {
    AnimationFrame frame;
    if (f.IsString()) {  // a bare image name
        frame.image.assign(f.GetString(), f.GetStringLength());
        return frame;
    }
    // Members left out take neutral values: no offset, scale 1, no rotation, full opacity, and 0.1
    // for the duration.
    frame.image = json::getString(f, "image");
    frame.duration = json::getFloat(f, "duration", 0.1f);
    if (frame.duration < 0) frame.duration = 0;
    frame.offset = json::toVec2(json::member(f, "offset"), {0, 0});
    frame.scale = json::toVec2(json::member(f, "scale"), {1, 1});
    frame.rotation = json::getFloat(f, "rotation", 0);
    frame.opacity = json::getInt(f, "opacity", 255);
    if (frame.opacity < 0) frame.opacity = 0;
    if (frame.opacity > 255) frame.opacity = 255;
    return frame;
}

// Null or anything that is not an array gives a sequence without frames, so the caller can pass a
// lookup result unchecked.
AnimationSequence readSequence(const rapidjson::Value* frames) {
    AnimationSequence seq;
    if (frames && frames->IsArray())
        for (auto& f : frames->GetArray()) seq.frames.push_back(readFrame(f));
    return seq;
}

}  // namespace

void SceneCommonDataManager::clear() {
    byId_.clear();
    byName_.clear();
}

bool SceneCommonDataManager::initWithFile(const std::string& file) {
    clear();
    auto doc = json::readDataFile(file, "qel.scene");
    if (!doc) return false;
    const auto* animations = json::member(*doc, "animations");
    // A document without an animations array still counts as loaded; the manager is just empty.
    if (!animations || !animations->IsArray()) return true;
    for (auto& a : animations->GetArray()) {
        if (!a.IsObject()) continue;
        auto data = std::make_shared<AnimationData>();
        data->id = json::getInt(a, "id", -1);
        data->name = json::getString(a, "name");
        data->size = json::toSize(json::member(a, "size"), {0, 0});
        if (const auto* actions = json::member(a, "actions"); actions && actions->IsArray()) {
            for (auto& act : actions->GetArray()) {
                if (!act.IsObject()) continue;
                AnimationAction action;
                // The default id is the action's position among those accepted so far. Skipped
                // entries do not count: in [{}, 7, {}] the two objects get ids 0 and 1.
                action.id = json::getInt(act, "id", static_cast<int>(data->actions.size()));
                action.loop = json::getBool(act, "loop", true);
                if (const auto* seqs = json::member(act, "sequences"); seqs && seqs->IsArray()) {
                    // A sequence is either an object with a "frames" array or the bare array of
                    // frames itself.
                    for (auto& s : seqs->GetArray())
                        action.sequences.push_back(readSequence(s.IsObject() ? json::member(s, "frames") : &s));
                } else {
                    // Without a sequences array the action's own "frames" become its single
                    // sequence, so an action read without that array still has one sequence,
                    // possibly empty.
                    action.sequences.push_back(readSequence(json::member(act, "frames")));
                }
                data->actions.push_back(std::move(action));
            }
        }
        // Both indexes share one object. An animation without an id is reachable by name only and
        // is missing from animationCount(). For a repeated id or name the later entry wins in that
        // index.
        if (data->id >= 0) byId_[data->id] = data;
        if (!data->name.empty()) byName_[data->name] = data;
    }
    return true;
}

AnimationDataPtr SceneCommonDataManager::getAnimationByName(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

AnimationDataPtr SceneCommonDataManager::getAnimationById(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

}  // namespace cc
