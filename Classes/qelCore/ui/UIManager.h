#pragma once
// The UI root of a scene: form and control data, control creators, main forms by layer, the
// pop-up stack and named refresh events.
//
// Data: "UI/uiform.bin" names the forms (layout, modality, in and out actions) and
// "UI/uicontrol.bin" holds the layouts' control trees. One creator per control type id builds the
// controls; a custom creator registered for (layout or form name, control name) takes precedence
// and builds the game's own class.
//
// Forms: initUISystem installs the UI root on a scene. runWithFormByName makes a form the current
// form of a layer (built on first use and remembered by name); popUpFormByName builds a fresh form
// above every main form and pushes it on the pop-up stack. Removing a pop-up takes it off the
// stack at once and out of the node tree at the next tick.
//
// Refresh events: functions registered per (event, owner); the first one registered for a pair
// stays, and an owner's functions are forgotten when it leaves the node tree. A deferred call
// runs each function once at the next tick, however often the event was fired before.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "qelCore/base/SingletonT.h"
#include "qelCore/ui/UICustomBase.h"
#include "qelCore/ui/UISourceControlData.h"

namespace engine {
class Node;
}

namespace cc {

class UIRoot;

class UIManager : public SingletonT<UIManager> {
public:
    using DefaultCreateFunc = std::function<UIBase*(const std::string& layoutName, const std::string& controlName,
                                                    const UISourceControlDataPtr& data)>;
    using CustomCreateFunc = std::function<UIBase*(CustomControlCreateFuncParameters&& params)>;
    using RefreshFunc = std::function<void()>;

    static constexpr int kPopUpLayerZ = 10000;
    static constexpr int kRootZ = 1000;

    // --- data (a missing or malformed file leaves that data empty) ---------------------------
    bool initUIDataWithFile(const std::string& file);         // forms
    bool initUIControlDataWithFile(const std::string& file);  // layouts
    const UIFormData* getFormData(const std::string& name) const;
    UILayoutDataPtr getLayoutData(const std::string& name) const;
    size_t formDataCount() const { return forms_.size(); }
    size_t layoutCount() const { return layouts_.size(); }

    // --- creators ----------------------------------------------------------------------------
    void registerUIControlCreateFunc(int typeId, DefaultCreateFunc creator);
    bool hasUIControlCreateFunc(int typeId) const { return creators_.count(typeId) != 0; }
    void registUICustomControlCreateFunc(const std::string& formName, const std::string& controlName,
                                         CustomCreateFunc creator);

    // --- scene -------------------------------------------------------------------------------
    // Installs the UI root on the scene (once per scene). A new scene starts with empty form
    // registries.
    void initUISystem(engine::Node* scene);
    engine::Node* getUIRoot() const;
    // Forgets every form, current form and refresh function (a scene's start).
    void clearSceneRegistries();

    // --- main forms --------------------------------------------------------------------------
    UIBase* runWithFormByName(const std::string& name, int layer = 0);
    UIBase* getFormByName(const std::string& name, int layer = 0) const;
    UIBase* getCurrentForm(int layer = 0) const;
    // Forgets the main form of that name (the caller removes it from the tree).
    void removeExistFormFromMapByName(const std::string& name, int layer = 0);

    // --- pop-ups -----------------------------------------------------------------------------
    // blur is accepted for the data's sake; forms are never blurred.
    UIBase* popUpFormByName(const std::string& name, bool blur = false);
    void removePopUpFormByName(const std::string& name);
    void removePopUpForm();
    // Takes that pop-up off the stack (no-op when it is not on it).
    void removePopUpForm(UIBase* form);
    // The top-most open pop-up of that name, or null.
    UIBase* getPopUpForm(const std::string& name) const;
    UIBase* getTopPopUpForm() const;
    const std::vector<engine::RefPtr<UIBase>>& getPopUpStack() const { return popups_; }

    // The form as T (a pointer type), else its first child as T, else null.
    template <class T>
    T getFormByName(const std::string& name, int layer = 0) const {
        return castForm<T>(getFormByName(name, layer));
    }
    template <class T>
    T getPopUpForm(const std::string& name) const {
        return castForm<T>(getPopUpForm(name));
    }
    template <class T>
    static T castForm(UIBase* form) {
        static_assert(std::is_pointer_v<T>, "ask for a pointer type");
        if (!form) return nullptr;
        if (T t = dynamic_cast<T>(form)) return t;
        const auto& children = form->getChildren();
        return children.empty() ? nullptr : dynamic_cast<T>(children.front());
    }

    // --- controls ----------------------------------------------------------------------------
    // A fresh control stamped from a layout's control data (a template or any control), with or
    // without its children; null when unknown or when its creator fails. Deferred-release.
    UIBase* createUIControlByName(const std::string& layoutName, const std::string& controlName,
                                  bool withChildren = true);
    template <class T>
    T createUIControlByName(const std::string& layoutName, const std::string& controlName, bool withChildren = true) {
        static_assert(std::is_pointer_v<T>, "ask for a pointer type");
        return dynamic_cast<T>(createUIControlByName(layoutName, controlName, withChildren));
    }
    // Builds one control (custom creator first, then the creator of its type).
    UIBase* buildControl(const UISourceControlDataPtr& data, bool withChildren);
    // Builds the data's children (templates excepted) under parent, aligned to parent's edges.
    void buildChildren(UIBase* parent, const UISourceControlDataPtr& data, bool parentIsScreen);

    // --- refresh events ----------------------------------------------------------------------
    void registerUIRefreshFunctionWithName(const std::string& event, UIBase* owner, RefreshFunc fn);
    void callUIRefreshFunctionsWithName(const std::string& event, bool deferred = true);
    void unregisterUIRefreshFunctions(UIBase* owner);
    size_t refreshFunctionCount(const std::string& event) const;

    // Called by the UI root as it is destroyed.
    void onRootDestroyed(UIRoot* root);
    // False once the manager has been destroyed at process exit (late node destructors check it).
    static bool isAlive();

private:
    friend class SingletonT<UIManager>;
    UIManager() = default;
    ~UIManager();

    struct RefreshEntry {
        UIBase* owner;
        RefreshFunc fn;
    };

    // Forgets every main form, current form and pop-up.
    void dropForms();
    UIBase* createForm(const std::string& name, bool asPopUp);
    engine::Node* layerNode(int layer);
    void deferRemoval(UIBase* form);
    void runRefresh(const std::string& event);

    std::map<std::string, UIFormData> forms_;
    std::map<std::string, UILayoutDataPtr> layouts_;
    std::map<int, DefaultCreateFunc> creators_;
    std::map<std::pair<std::string, std::string>, CustomCreateFunc> customCreators_;

    UIRoot* root_ = nullptr;  // owned by its scene
    std::map<int, engine::Node*> layers_;
    std::map<int, std::map<std::string, engine::RefPtr<UIBase>>> mainForms_;
    std::map<int, UIBase*> currentForms_;
    std::vector<engine::RefPtr<UIBase>> popups_;
    int popUpZ_ = 0;

    std::map<std::string, std::vector<RefreshEntry>> refresh_;
    std::map<std::string, uint64_t> pendingRefresh_;
    uint64_t refreshSerial_ = 0;
};

}  // namespace cc
