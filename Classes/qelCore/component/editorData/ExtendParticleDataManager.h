#pragma once
// The effect data manager: every record of the editor-made particle effects loaded so far, in
// maps keyed by name (parameter sets by name path), and the event handlers that effects fire.
//
//   auto* effects = cc::ExtendParticleDataManager::getInstance();
//   effects->initWithFile("effects/samples.effect");   // adds the file's records
//   const cc::ExtendParticleData* water = effects->getParticleDataByNamePath("fountain\\main\\water");
//   effects->runPathToNode("wave", node);               // a motion path on an effect node
//
// Maps (`particleData`, `groups`, `createZones`, `clipTextures`, `dynamicTextures`, `paths`,
// `packedInfos`) are std::map, ordered by byte-wise key and node-stable: a pointer to a record
// stays valid while other records come and go, until that record itself is erased. They only
// grow while files load: a name already present keeps its first record. Callers may read them
// directly; erase parameter sets only through DeleteExtendParticleDataByPath or clear(), which
// tell the erase listeners first, so that nothing keeps a pointer to an erased set.
//
// Loading (EffectFileReader.h has the format): initWithFile reads the whole file through the
// engine's file utilities (an absolute path is taken as it is), switches editor mode and the
// effects' debug squares off, adds every complete record and registers the two built-in event
// handlers, each only when no handler of its type is there yet:
//   type 0 (kSoundEvent)       plays `text` as a sound effect (cc::SoundManager, not looping,
//                              volume 1), when it is a plain relative asset name
//   type 1 (kSpawnGroupEvent)  builds the group `name` (createSpawnedGroup: tag kEventGroupTag),
//                              places it at (x, y) and adds it to the root node's parent at the
//                              root's z-order + `param` (saturated); nothing without such a group,
//                              a root node or a parent of it, or past the spawning limits
// A missing or empty file changes nothing; a file that ends early keeps its complete records and
// still registers the handlers.
//
// Events. A handler is called with (type, name, param, value, text, source node, root node, x, y):
// the node that fired it, that node's effect root (ParticleNode::rootNode, or null) and a point in
// the space of the root's parent. fireEvent looks the handler up by the event's type truncated
// toward zero at the moment it fires; a type without a handler does nothing.
//
// Motion paths (PathData.h has the records):
// - getPathAction(name, node): one pass of the path as a new engine action, not running; null
//   without a node, a path of that name or points. Each call draws fresh random values.
// - runPathToNode(name, node): puts the node at origin + (startOffset ± startSpread) and runs the
//   path under the action tag kPathActionTag (a restart stops the actions of that tag first):
//     looping, randomized each pass   pass after pass, each from a freshly drawn start
//     looping                         one pass repeated for ever (relative moves drift)
//     counted, randomized each pass   repeatCount passes drawn anew, in sequence, eased as a whole
//     counted                         one pass repeated repeatCount times
//   Counts stop at kMaxPathPasses (and randomized passes at kMaxPathSegmentsPerRun segments in
//   all); a pass of no duration runs once per frame update, never all its repeats in one update.
// - createEaseAction(type, action): the action in the engine ease of an EaseType number, the
//   action itself for 0, null for any other number or no action.
// Path actions hold copies of the values and events they use (and the looping restart looks the
// path up by name), so erasing a path or replacing its points is safe while nodes run it. The
// actions call back into the manager that built them, which must outlive them (the process-wide
// one does).
//
// Engine thread only; nothing is locked.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "qelCore/base/SingletonT.h"
#include "qelCore/component/editorData/EffectResourceData.h"
#include "qelCore/component/editorData/EffectTreeData.h"
#include "qelCore/component/editorData/EventData.h"
#include "qelCore/component/editorData/ExtendParticleData.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/component/editorData/PathData.h"

namespace engine {
class ActionInterval;
class Node;
}  // namespace engine

namespace cc {

class ParticleNode;

class ExtendParticleDataManager : public SingletonT<ExtendParticleDataManager> {
public:
    using EventHandler = std::function<void(int type, const std::string& name, int param, float value,
                                            const std::string& text, engine::Node* source,
                                            engine::Node* root, float x, float y)>;
    // Told about a parameter set just before it is erased.
    using ParticleDataEraseListener = std::function<void(const ExtendParticleData& erased)>;

    static constexpr int kSoundEvent = 0;
    static constexpr int kSpawnGroupEvent = 1;
    static constexpr int kEventGroupTag = ParticleGroup::kSpawnedGroupTag;  // groups spawned by events
    static constexpr int kPathActionTag = 345;   // action tag of every motion-path action
    static constexpr int kMaxPathPasses = 10000;
    static constexpr int kMaxPathSegmentsPerRun = 100000;

    // The process-wide manager is getInstance(); a manager of one's own (tests, tools) works the
    // same way.
    ExtendParticleDataManager() = default;

    int version = 0;          // format version of the last effect file read
    std::string headerName;   // header text of the last file of version 105 or more
    bool editorMode = true;   // until an effect file is read
    std::map<std::string, ExtendParticleData> particleData;  // by name path
    std::map<std::string, ParticleGroupEditorData> groups;
    std::map<std::string, ParticleCustomCreateZoneData> createZones;
    std::map<std::string, ParticleClipTextureData> clipTextures;
    std::map<std::string, ParticleDynamicTextrueData> dynamicTextures;
    std::map<std::string, PathData> paths;
    std::map<std::string, PackedInfo> packedInfos;
    std::map<int, EventHandler> eventHandlers;
    // The editor's create-zone preview (read by the particle system's editor view).
    std::string zoneShowNamePath;
    int zoneShowIndex = 0;
    float zoneShowPercent = 0;

    // --- loading ------------------------------------------------------------------------------
    void initWithFile(const std::string& path);
    // The same for bytes in memory; true when the whole file was read, false when it ended early
    // or was found implausible (the complete records stay in both cases). Empty data changes
    // nothing and gives false.
    bool initWithData(const void* data, size_t size);
    // Stores the built-in parameter set "test1" (capacity 20, 47 time lines) unless that name path
    // is taken.
    void initTestData();

    // --- lookups (null or false when absent) ---------------------------------------------------
    const ExtendParticleData* getParticleDataByNamePath(const std::string& namePath) const;
    const PathData* getPathData(const std::string& name) const;
    bool isPackedDataExist(const std::string& name) const;
    const PackedInfo* getPackedData(const std::string& name) const;
    const ParticleDynamicTextrueData* getParticleDynamicTextrueData(const std::string& name) const;
    // The emitter record named by the parts (group, layer, emitter, nested emitters); each name
    // matched on the way down is removed from the front of `parts` (EffectTreeData.h).
    const ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& parts) const;

    // A new node tree of the group record `name` (ParticleGroup.h), not yet in a scene
    // (autoreleased, kept only by whoever retains it); null when there is no such record. With a
    // position the group stands there and counts only its alive layers (it never stops).
    ParticleGroup* createParticleGroupByName(const std::string& name);
    ParticleGroup* createParticleGroupByName(const std::string& name, const engine::Vec2& position);
    // A group spawned by `source` (an event, a dying particle): built as above and marked spawned
    // (tag kEventGroupTag, one generation below the source's). Null as well once the source is of
    // generation ParticleGroup::kMaxSpawnGeneration or ParticleGroup::kMaxLiveSpawnedGroups
    // spawned groups are alive, so effects that spawn groups cannot grow without end.
    ParticleGroup* createSpawnedGroup(const std::string& name, const ParticleNode* source);

    // Stores the path under its name; false (the path dropped) when the name is taken.
    bool addPathData(PathData path);

    // --- erasing (absent names do nothing) -----------------------------------------------------
    void DeleteParticleGroupEditorDataByName(const std::string& name);
    void DeleteExtendParticleDataByPath(const std::string& namePath);
    // The group, layer, emitter or nested emitter of a backslash path ("g1", "g1\l1", ...).
    void DeleteParticleEditorDataByPath(const std::string& path);
    // Every record of every map, as the Delete operations erase them; the version, the header,
    // the modes and the handlers stay.
    void clear();

    // Listeners are told in the order they were added; one may remove itself (or another) while
    // being told. The id is for removeParticleDataEraseListener.
    int addParticleDataEraseListener(ParticleDataEraseListener listener);
    void removeParticleDataEraseListener(int id);

    // --- events --------------------------------------------------------------------------------
    void fireEvent(const EventData& event, engine::Node* source, engine::Node* root, float x, float y);

    // --- motion paths --------------------------------------------------------------------------
    engine::ActionInterval* createEaseAction(int type, engine::ActionInterval* action) const;
    engine::ActionInterval* getPathAction(const std::string& name, engine::Node* node);
    void runPathToNode(const std::string& name, ParticleNode* node);

private:
    void registerBuiltInHandlers();
    void spawnEventGroup(const std::string& name, int param, engine::Node* source, engine::Node* root, float x,
                         float y);
    void eraseParticleData(std::map<std::string, ExtendParticleData>::iterator it);
    // A path event, fired by the instant call of its segment on `node`.
    void firePathEvent(const EventData& event, engine::Node* node);
    engine::ActionInterval* buildPass(const PathData& path);
    engine::ActionInterval* buildSegment(const PathPointData& point);

    std::map<int, ParticleDataEraseListener> eraseListeners_;
    int nextListenerId_ = 1;
    std::set<std::string> erasing_;  // name paths whose listeners are being told
};

}  // namespace cc
