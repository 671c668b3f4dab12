/*
 * Turns layout data into live forms and tracks them for one scene at a time. Both ways of opening
 * a form go through createForm; below it, buildControl and buildChildren call each other down the
 * data tree. Main forms and pop-ups are held by counted references, while the root, layers and
 * current forms are plain pointers, so these registries are emptied when the root dies or another
 * is installed. initUISystem has to run first, since without a root both opening calls return
 * null. Pop-up removals and deferred refreshes finish in callbacks on the engine thread.
 */
#include "qelCore/ui/UIManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "qelCore/base/JsonRead.h"
#include "qelCore/ui/UIScreen.h"

namespace cc {

// The node that holds a scene's UI: one child node per main layer and the pop-up layer on top.
class UIRoot : public engine::Node {
public:
    static UIRoot* create() { return engine::createWithInit<UIRoot>(); }
    UIRoot() = default;

protected:
    ~UIRoot() override {
        // A root can outlive the manager at process exit, so the flag is checked before the
        // instance is touched.
        if (UIManager::isAlive()) UIManager::getInstance()->onRootDestroyed(this);
    }
};

namespace {
// Kept outside the object so that it can still be read after the manager is destroyed.
bool g_alive = true;
}

bool UIManager::isAlive() { return g_alive; }

UIManager::~UIManager() {
    // Release the forms while every member is still intact: their destructors call back here.
    dropForms();
    g_alive = false;
}

void UIManager::dropForms() {
    // The forms are released when this returns, after the maps are empty: a form's destructor
    // calls back into this manager.
    auto forms = std::move(mainForms_);
    auto popups = std::move(popups_);
    // A moved-from container has no guaranteed content, so each is cleared explicitly before the
    // locals release the forms.
    mainForms_.clear();
    popups_.clear();
    currentForms_.clear();
}

// --- data ------------------------------------------------------------------------------------

bool UIManager::initUIDataWithFile(const std::string& file) {
    // Cleared before the read, so a failed load leaves no forms from the earlier file. An entry
    // that doesn't parse is skipped, and of two with the same name the later one wins.
    forms_.clear();
    auto doc = json::readDataFile(file, "qel.uiform");
    if (!doc) return false;
    const auto* forms = json::member(*doc, "forms");
    if (!forms || !forms->IsArray()) return false;
    for (auto& f : forms->GetArray()) {
        UIFormData form;
        if (parseFormData(f, form)) forms_[form.name] = form;
    }
    return true;
}

bool UIManager::initUIControlDataWithFile(const std::string& file) {
    layouts_.clear();
    auto doc = json::readDataFile(file, "qel.uicontrol");
    if (!doc) return false;
    const auto* layouts = json::member(*doc, "layouts");
    if (!layouts || !layouts->IsArray()) return false;
    for (auto& l : layouts->GetArray()) {
        // Each layout gets its own shared block. Controls hold pointers into it that share its
        // ownership, so clearing or reloading the map leaves data in use by live controls valid.
        auto layout = std::make_shared<UILayoutData>();
        if (parseLayoutData(l, *layout)) layouts_[layout->name] = layout;
    }
    return true;
}

const UIFormData* UIManager::getFormData(const std::string& name) const {
    auto it = forms_.find(name);
    return it == forms_.end() ? nullptr : &it->second;
}

UILayoutDataPtr UIManager::getLayoutData(const std::string& name) const {
    auto it = layouts_.find(name);
    return it == layouts_.end() ? nullptr : it->second;
}

// --- creators --------------------------------------------------------------------------------

void UIManager::registerUIControlCreateFunc(int typeId, DefaultCreateFunc creator) {
    if (creator) creators_[typeId] = std::move(creator);
    else creators_.erase(typeId);
}

void UIManager::registUICustomControlCreateFunc(const std::string& formName, const std::string& controlName,
                                                CustomCreateFunc creator) {
    if (creator) customCreators_[{formName, controlName}] = std::move(creator);
    else customCreators_.erase({formName, controlName});
}

UIBase* UIManager::buildControl(const UISourceControlDataPtr& data, bool withChildren) {
    if (!data) return nullptr;
    auto custom = customCreators_.find({data->layoutName, data->name});
    if (custom != customCreators_.end()) {
        // Runs a copy, so a creator that replaces or erases its own registration doesn't destroy
        // the function being executed.
        CustomCreateFunc creator = custom->second;
        CustomControlCreateFuncParameters params;
        params.layoutName = data->layoutName;
        params.controlName = data->name;
        params.data = data;
        params.withChildren = withChildren;
        // The custom creator receives withChildren and is responsible for the children itself;
        // only the type creators below get theirs built here.
        return creator(std::move(params));
    }
    auto it = creators_.find(data->type);
    if (it == creators_.end()) return nullptr;
    DefaultCreateFunc creator = it->second;
    UIBase* control = creator(data->layoutName, data->name, data);
    if (control && withChildren) buildChildren(control, data, false);
    return control;
}

void UIManager::buildChildren(UIBase* parent, const UISourceControlDataPtr& data, bool parentIsScreen) {
    if (!parent || !data) return;
    // The parent's size in the data and its size now can differ, as for a form stretched to the
    // screen. Both go to alignedPosition to place each child.
    const engine::Size designed = data->size;
    const engine::Size actual = parent->getContentSize();
    for (const UISourceControlData& child : data->children) {
        if (child.isTemplate) continue;
        UISourceControlDataPtr childPtr(data, &child);  // shares ownership of the layout
        UIBase* control = buildControl(childPtr, true);
        // A control without a creator is dropped together with its whole subtree, while its
        // siblings are still built.
        if (!control) continue;
        control->setPosition(UIScreen::alignedPosition(child, designed, actual, parentIsScreen));
        parent->addElement(control);
    }
    parent->onElementsBuilt();
}

UIBase* UIManager::createUIControlByName(const std::string& layoutName, const std::string& controlName,
                                         bool withChildren) {
    UILayoutDataPtr layout = getLayoutData(layoutName);
    if (!layout) return nullptr;
    const UISourceControlData* found = nullptr;
    // The search starts at the root's children, so the layout root itself can't be created this
    // way. The first match in data order wins.
    for (const auto& c : layout->root.children)
        if ((found = c.findByName(controlName))) break;
    if (!found) return nullptr;
    return buildControl(UISourceControlDataPtr(layout, found), withChildren);
}

// --- scene -----------------------------------------------------------------------------------

void UIManager::initUISystem(engine::Node* scene) {
    if (!scene) return;
    if (root_ && root_->getParent() == scene) return;
    // The old scene's forms and refresh functions go before root_ is replaced. The layer nodes
    // belong to the old root, so their pointers are forgotten too.
    clearSceneRegistries();
    layers_.clear();
    UIRoot* root = UIRoot::create();
    root->setName("cc.UIRoot");
    root->setContentSize(UIScreen::visibleSize());
    scene->addChild(root, kRootZ);
    root_ = root;
}

engine::Node* UIManager::getUIRoot() const { return root_; }

void UIManager::onRootDestroyed(UIRoot* root) {
    // When a new scene's root is installed before the old one dies, the old root's late call must
    // not wipe the new scene's forms.
    if (root != root_) return;
    root_ = nullptr;
    layers_.clear();
    dropForms();
}

void UIManager::clearSceneRegistries() {
    dropForms();
    refresh_.clear();
    // Deferred refresh callbacks already queued find no entry here and do nothing.
    pendingRefresh_.clear();
    popUpZ_ = 0;
}

engine::Node* UIManager::layerNode(int layer) {
    if (!root_) return nullptr;
    auto it = layers_.find(layer);
    if (it != layers_.end()) return it->second;
    engine::Node* node = engine::Node::create();
    node->setName(layer == kPopUpLayerZ ? "cc.PopUpLayer" : "cc.Layer" + std::to_string(layer));
    // The layer number doubles as the z-order under the root: layer 5 draws over layer 0, and the
    // pop-up layer at 10000 over both.
    root_->addChild(node, layer);
    layers_[layer] = node;
    return node;
}

UIBase* UIManager::createForm(const std::string& name, bool asPopUp) {
    const UIFormData* form = getFormData(name);
    // Declared at function scope because form may point to it until the end.
    UIFormData defaults;
    if (!form) {
        // A layout without a form entry still opens, with the default form settings.
        defaults.name = name;
        defaults.layout = name;
        form = &defaults;
    }
    UILayoutDataPtr layout = getLayoutData(form->layout);
    if (!layout) return nullptr;
    CustomControlCreateFuncParameters params;
    params.layoutName = layout->name;
    params.controlName = name;
    params.data = UISourceControlDataPtr(layout, &layout->root);
    params.isForm = true;
    params.formName = name;
    params.modal = asPopUp && form->modal;  // main forms leave the scene its touches
    params.inAction = form->inAction;
    params.outAction = form->outAction;

    // A form's own class is registered with the form name in both halves of the key.
    auto custom = customCreators_.find({name, name});
    if (custom != customCreators_.end()) {
        CustomCreateFunc creator = custom->second;
        return creator(std::move(params));
    }
    return UICustomBase::create(params);
}

// --- main forms ------------------------------------------------------------------------------

UIBase* UIManager::runWithFormByName(const std::string& name, int layer) {
    if (!root_ || layer == kPopUpLayerZ) return nullptr;
    auto& forms = mainForms_[layer];
    UIBase* form = nullptr;
    bool built = false;
    if (auto it = forms.find(name); it != forms.end()) {
        form = it->second.get();
    } else {
        form = createForm(name, false);
        if (!form) return nullptr;
        forms[name] = form;
        built = true;
    }
    UIBase*& current = currentForms_[layer];
    // Asking for the form already showing changes nothing and doesn't replay its in action.
    if (current == form && form->getParent()) return form;
    // Holds the form through the tree changes below, which can run code that drops it from the
    // registry.
    engine::RefPtr<UIBase> keep(form);
    // The outgoing form leaves the tree without cleanup and stays in mainForms_, so it can be
    // shown again without a rebuild.
    if (current && current != form) current->removeFromParentAndCleanup(false);
    if (engine::Node* layerParent = layerNode(layer)) {
        if (form->getParent() != layerParent) {
            form->removeFromParentAndCleanup(false);
            layerParent->addChild(form);
        }
    }
    currentForms_[layer] = form;
    // Only a newly built form plays its in action; switching back to a remembered one doesn't.
    if (built) form->runInAction();
    return form;
}

UIBase* UIManager::getFormByName(const std::string& name, int layer) const {
    auto l = mainForms_.find(layer);
    if (l == mainForms_.end()) return nullptr;
    auto it = l->second.find(name);
    return it == l->second.end() ? nullptr : it->second.get();
}

UIBase* UIManager::getCurrentForm(int layer) const {
    auto it = currentForms_.find(layer);
    return it == currentForms_.end() ? nullptr : it->second;
}

void UIManager::removeExistFormFromMapByName(const std::string& name, int layer) {
    auto l = mainForms_.find(layer);
    if (l == mainForms_.end()) return;
    auto it = l->second.find(name);
    if (it == l->second.end()) return;
    engine::RefPtr<UIBase> form = it->second;  // released after the maps are consistent
    l->second.erase(it);
    // The current-form pointer isn't counted, so it has to go along with the reference that kept
    // it valid.
    auto current = currentForms_.find(layer);
    if (current != currentForms_.end() && current->second == form.get()) currentForms_.erase(current);
}

// --- pop-ups ---------------------------------------------------------------------------------

UIBase* UIManager::popUpFormByName(const std::string& name, bool) {
    engine::Node* layer = layerNode(kPopUpLayerZ);
    if (!layer) return nullptr;
    UIBase* form = createForm(name, true);
    if (!form) return nullptr;
    // On the stack before it enters the tree, so code run on entering already finds it as the top
    // pop-up.
    popups_.push_back(form);
    // The counter rises with each pop-up (1, 2, 3) and isn't lowered on removal, so a later pop-up
    // is always above those still open. It restarts when the registries are cleared.
    layer->addChild(form, ++popUpZ_);
    form->runInAction();
    return form;
}

void UIManager::deferRemoval(UIBase* form) {
    engine::RefPtr<UIBase> keep(form);
    // The closure's counted reference keeps the form alive until the tick, even though the stack
    // has let go of it. Waiting lets a form close itself from its own touch callback.
    engine::runOnEngineThread([keep] { keep->removeFromParent(); });
}

void UIManager::removePopUpFormByName(const std::string& name) {
    // Walks from the top down, so with two pop-ups of one name the newer is removed. The test
    // decrements before the body: a stack of 3 visits 2, 1, 0, and an empty one is skipped without
    // the unsigned index wrapping.
    for (size_t i = popups_.size(); i-- > 0;) {
        if (popups_[i]->getControlName() != name) continue;
        engine::RefPtr<UIBase> form = popups_[i];
        popups_.erase(popups_.begin() + static_cast<std::ptrdiff_t>(i));
        deferRemoval(form.get());
        return;
    }
}

void UIManager::removePopUpForm() {
    if (popups_.empty()) return;
    engine::RefPtr<UIBase> form = popups_.back();
    popups_.pop_back();
    deferRemoval(form.get());
}

void UIManager::removePopUpForm(UIBase* target) {
    auto it = std::find_if(popups_.begin(), popups_.end(), [target](const auto& p) { return p.get() == target; });
    if (it == popups_.end()) return;
    engine::RefPtr<UIBase> form = *it;
    popups_.erase(it);
    deferRemoval(form.get());
}

UIBase* UIManager::getPopUpForm(const std::string& name) const {
    for (size_t i = popups_.size(); i-- > 0;)
        if (popups_[i]->getControlName() == name) return popups_[i].get();
    return nullptr;
}

UIBase* UIManager::getTopPopUpForm() const { return popups_.empty() ? nullptr : popups_.back().get(); }

// --- refresh events --------------------------------------------------------------------------

void UIManager::registerUIRefreshFunctionWithName(const std::string& event, UIBase* owner, RefreshFunc fn) {
    if (!owner || !fn) return;
    auto& entries = refresh_[event];
    for (const RefreshEntry& e : entries)
        if (e.owner == owner) return;  // the first function of an owner stays
    entries.push_back({owner, std::move(fn)});
    owner->markRefreshOwner();
}

void UIManager::callUIRefreshFunctionsWithName(const std::string& event, bool deferred) {
    if (!deferred) {
        runRefresh(event);
        return;
    }
    // Calls made while one is pending are merged: three before the tick give one run.
    if (pendingRefresh_.count(event)) return;
    const uint64_t serial = ++refreshSerial_;
    pendingRefresh_[event] = serial;
    engine::runOnEngineThread([this, event, serial] {
        auto it = pendingRefresh_.find(event);
        // The serial tells a stale callback from a current one. If a call gets serial 1, the
        // registries are reset and the event is fired again with serial 2, the first callback sees
        // 2 and returns; the second does the run.
        if (it == pendingRefresh_.end() || it->second != serial) return;  // the registries were reset
        // Erased before the run, so a refresh function that fires the same event again schedules a
        // new run instead of being merged into this one.
        pendingRefresh_.erase(it);
        runRefresh(event);
    });
}

void UIManager::runRefresh(const std::string& event) {
    auto it = refresh_.find(event);
    if (it == refresh_.end()) return;
    // Iterates over a copy because the functions may change the list. One registered during the
    // run waits for the next call.
    const std::vector<RefreshEntry> entries = it->second;
    for (const RefreshEntry& e : entries) {
        // A function may unregister others (by closing their owner): run only what is still there.
        auto now = refresh_.find(event);
        if (now == refresh_.end()) return;
        bool present = false;
        for (const RefreshEntry& r : now->second) present = present || r.owner == e.owner;
        if (!present) continue;
        // Keeps the owner alive until its function returns, even if that function closes it.
        engine::RefPtr<UIBase> keep(e.owner);
        RefreshFunc fn = e.fn;
        fn();
    }
}

void UIManager::unregisterUIRefreshFunctions(UIBase* owner) {
    for (auto it = refresh_.begin(); it != refresh_.end();) {
        auto& entries = it->second;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [owner](const RefreshEntry& e) { return e.owner == owner; }),
                      entries.end());
        // Events left without functions are erased, and the iterator continues from what erase
        // returns.
        it = entries.empty() ? refresh_.erase(it) : std::next(it);
    }
}

size_t UIManager::refreshFunctionCount(const std::string& event) const {
    auto it = refresh_.find(event);
    return it == refresh_.end() ? 0 : it->second.size();
}

}  // namespace cc
