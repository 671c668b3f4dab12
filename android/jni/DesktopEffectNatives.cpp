// Natives of the desktop host's org.qel.desktop.DesktopEffect: an effect file loaded into the effect
// data manager, one of its groups played in a scene of its own, and what the launcher reports of
// it (live particles, draw calls, events, what finished). No native of the phone's host plays an
// effect, so the phone's build leaves this file out.
//
// A group plays as the manager builds it (createParticleGroupByName): its layers, their systems
// and the systems' nested emitters. Played outside the manager's editor mode, a group whose
// systems all finish and remove themselves leaves the scene; the report says when it did and how
// many groups it spawned (events, dying particles) and how many of those are still alive.
#include <jni.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/DrawNode.h"
#include "engine/platform/JniBridge.h"
#include "engine/render/Renderer.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleGroup.h"
#include "qelCore/component/editorData/ParticleSystemQuadExtend.h"

namespace {

cc::ExtendParticleDataManager* effects() { return cc::ExtendParticleDataManager::getInstance(); }

// The group being played and what the launcher reports of it.
struct Stage {
    std::string group;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<cc::ParticleGroup> root;                     // the group played
    std::vector<engine::RefPtr<ParticleSystemExtend>> systems;  // the top emitters, in build order
    std::map<int, int> eventsFired;                             // by handler type
    int mostLive = 0;
    long long spawnedBefore = 0;  // spawned groups made in the process before this group played
    bool backdrop = false;
};

Stage& stage() {
    static auto* s = new Stage();  // never destroyed: the engine may be gone at exit
    return *s;
}

// Counts the events that reach each handler, then hands them on.
void countEvents() {
    for (auto& entry : effects()->eventHandlers) {
        const int type = entry.first;
        cc::ExtendParticleDataManager::EventHandler handler = entry.second;
        entry.second = [type, handler](int t, const std::string& name, int param, float value, const std::string& text,
                                       engine::Node* source, engine::Node* root, float x, float y) {
            stage().eventsFired[type] += 1;
            if (handler) handler(t, name, param, value, text, source, root, x, y);
        };
    }
}

// Every extended system under the node, the node included.
void collectSystems(engine::Node* node, std::vector<ParticleSystemExtend*>& out) {
    if (auto* system = dynamic_cast<ParticleSystemExtend*>(node)) out.push_back(system);
    for (engine::Node* child : node->getChildren()) collectSystems(child, out);
}

std::string report() {
    Stage& s = stage();
    std::ostringstream out;
    out << "group=" << s.group << "\n";
    int live = 0, systems = 0;
    std::vector<ParticleSystemExtend*> all;
    if (s.scene) collectSystems(s.scene.get(), all);
    for (ParticleSystemExtend* system : all) {
        live += system->getParticleCount();
        systems += 1;
    }
    s.mostLive = std::max(s.mostLive, live);
    out << "systems=" << systems << "\n";
    out << "live=" << live << "\n";
    out << "mostLive=" << s.mostLive << "\n";
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // The effect's draw calls: the last frame's, without the backdrop's.
    const uint32_t calls = renderer ? renderer->lastFrameStats().drawCalls : 0;
    out << "drawCalls=" << (s.backdrop && calls > 0 ? calls - 1 : calls) << "\n";
    std::string finished, running;
    for (const auto& system : s.systems) {
        std::string& list = system->isFinished() ? finished : running;
        if (!list.empty()) list += ",";
        list += system->getEmitterNamePath();
        if (system->isFinished() && !system->getParent()) list += " (removed)";
    }
    out << "finished=" << finished << "\n";
    out << "running=" << running << "\n";
    std::string events;
    for (const auto& entry : s.eventsFired) {
        if (!events.empty()) events += ",";
        events += std::to_string(entry.first) + ":" + std::to_string(entry.second);
    }
    out << "events=" << events << "\n";
    // The group ends when every top emitter counts its loops and removes itself when done.
    bool ends = !s.systems.empty();
    for (const auto& system : s.systems) {
        const cc::ExtendParticleData* set = system->getExtendParticleData();
        ends = ends && set && !set->loopForever && set->autoRemoveOnFinish;
    }
    out << "ends=" << (ends ? "yes" : "no") << "\n";
    out << "left=" << (s.root && !s.root->getParent() ? "yes" : "no") << "\n";
    out << "spawned=" << cc::ParticleGroup::spawnedGroupsMade() - s.spawnedBefore << "\n";
    out << "spawnedAlive=" << cc::ParticleGroup::liveSpawnedGroups() << "\n";
    return out.str();
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEffect_load(JNIEnv* env, jclass, jstring file) {
    cc::ExtendParticleDataManager* m = effects();
    m->clear();
    m->eventHandlers.clear();  // the file's load puts the built-in ones back, counted once
    m->initWithFile(engine::jniToUtf8(env, file));
    countEvents();
    return m->groups.empty() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT jobjectArray JNICALL Java_org_qel_desktop_DesktopEffect_groups(JNIEnv* env, jclass) {
    const auto& groups = effects()->groups;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        engine::jniClearException(env, "DesktopEffect.groups");
        return nullptr;
    }
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(groups.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!out) {
        engine::jniClearException(env, "DesktopEffect.groups");
        return nullptr;
    }
    jsize i = 0;
    for (const auto& entry : groups) {
        jstring name = engine::jniNewString(env, entry.first);
        env->SetObjectArrayElement(out, i++, name);
        if (name) env->DeleteLocalRef(name);
    }
    return out;
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEffect_play(JNIEnv* env, jclass, jstring groupName) {
    const std::string name = engine::jniToUtf8(env, groupName);
    if (effects()->groups.count(name) == 0) return JNI_FALSE;
    Stage& s = stage();
    s = Stage();
    s.group = name;
    s.spawnedBefore = cc::ParticleGroup::spawnedGroupsMade();
    s.scene = engine::Scene::create();
    cc::ParticleGroup* group = effects()->createParticleGroupByName(name);
    if (!group) return JNI_FALSE;
    s.root = group;
    for (ParticleSystemExtend* system : group->getLayerSystems()) s.systems.emplace_back(system);
    // Effects are mostly light and additive: a dark backdrop over the design frame shows them.
    if (engine::DrawNode* backdrop = engine::DrawNode::create()) {
        const engine::Size frame = engine::Director::getInstance()->getWinSize();
        backdrop->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(frame.width, frame.height),
                                engine::Color4F(0.06f, 0.07f, 0.1f, 1.0f));
        s.scene->addChild(backdrop, -1000);
        s.backdrop = true;
    }
    s.scene->addChild(group, group->getLocalZOrder());
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(s.scene.get());
    } else {
        director->runWithScene(s.scene.get());
    }
    return JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopEffect_report(JNIEnv* env, jclass) {
    return engine::jniNewString(env, report());
}

}  // extern "C"
