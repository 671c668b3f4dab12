/*
 * Starts a game on a temporary directory, puts a share screen into it and lets a test act as the
 * player and as the host. A test stores a picture's values first, then opens the scene, since the
 * screen takes them up while opening; after that it taps controls, answers video requests and
 * steps frames. Hook calls collect in one list and Java calls in another, and the tests check
 * these along with the stored values. Singletons outlive each test, so set-up and tear-down both
 * reset the shared state.
 */
#include "ShareTestSupport.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "share/ShareExternInterface.h"
#include "share/ShareMainForm.h"
#include "share/ShareParts.h"
#include "share/ShareScene.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"
#include "support/GameTestSupport.h"

namespace sharetest {

// Every stored value of the test picture has a key that starts with this name, such as
// pic_7_imgScore in the settings and pic_7double, without an underscore, in the key-value store.
const std::string kSaveName = "pic_7";

void ShareTest::SetUp() {
    writable = dir.path() + "w/";
    java = testing_support::startGame(writable, "share-test");
    java->setBoolAnswer("hasRewardAd", true);
    // The listener list is static, so a request left unanswered by one test could otherwise be
    // answered in the next.
    QelSDK::rewardListeners_.clear();
    qel::GameDataManager::getInstance()->hasAd = false;
    ShareExternInterface::setWatcher([this](const std::string& hook, const std::vector<std::string>& args) {
        std::string call = hook + "(";
        // Arguments are joined with commas, so two empty ones give "tapCloseWaterImg(, )" and none
        // give "()".
        for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i];
        hooks.push_back(call + ")");
    });
}

void ShareTest::TearDown() {
    // The watcher holds this fixture's pointer and must be gone before the fixture is destroyed.
    ShareExternInterface::setWatcher(nullptr);
    testing_support::stopGame();
    QelSDK::rewardListeners_.clear();
    qel::GameDataManager::getInstance()->hasAd = true;
}

ShareScene* ShareTest::openShareScene(int score, float drawTime) {
    ShareScene* scene = ShareScene::createScene();
    if (!scene) return nullptr;
    engine::Director::getInstance()->replaceScene(scene);
    // The new scene gets a frame to take over before its view is built; the second step lets the
    // opening finish.
    step();
    scene->startCreateViewInShareScene(score, drawTime, "picture.txt", kSaveName, "");
    step();
    return scene;
}

ShareMainForm* ShareTest::screen() const {
    return cc::UIManager::getInstance()->getFormByName<ShareMainForm*>(qel::share::kShareForm, 0);
}

cc::UIBase* ShareTest::screenControl(const std::string& name) const {
    ShareMainForm* form = screen();
    return form ? form->findChildByName(qel::share::kShareForm, name) : nullptr;
}

// Score and time go to the settings, gold and the doubled flag to the key-value store. The gold
// total is left alone.
void ShareTest::storePicture(int score, int drawSeconds, int gold, bool doubled) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kSaveName + "_imgScore", score);
    settings->setIntegerForKey(kSaveName + "_drawColorTime", drawSeconds);
    qel::KV* kv = qel::GameDataManager::getInstance()->kv.get();
    kv->set<int>(kSaveName, gold);
    kv->set<bool>(kSaveName + "double", doubled);
}

int ShareTest::storedGold() const { return qel::GameDataManager::getInstance()->kv->get<int>(kSaveName, -1); }

bool ShareTest::storedDoubled() const {
    return qel::GameDataManager::getInstance()->kv->get<bool>(kSaveName + "double", false);
}

int ShareTest::goldTotal() const { return qel::GameDataManager::getInstance()->kv->get<int>("__gggg__", -1); }

cc::UIBase* ShareTest::popUp(const std::string& name) { return cc::UIManager::getInstance()->getPopUpForm(name); }

cc::UIBase* ShareTest::popUpControl(const std::string& form, const std::string& name) {
    cc::UIBase* p = popUp(form);
    return p ? p->findChildByName(form, name) : nullptr;
}

std::vector<std::string> ShareTest::openPopUps() {
    std::vector<std::string> names;
    for (const auto& form : cc::UIManager::getInstance()->getPopUpStack()) names.push_back(form->getControlName());
    return names;
}

std::string ShareTest::textOf(const cc::UIBase* control) {
    if (!control) return "<none>";
    if (auto* label = dynamic_cast<const cc::UILabelBase*>(control)) return label->getString();
    if (auto* label = dynamic_cast<engine::Label*>(control->getChildByTag(qel::share::kAddedTextTag)))
        return label->getString();
    return "<none>";
}

void ShareTest::tap(const cc::UIBase* c) { testing_support::tapControl(c); }

// Ids come in the order of the requests, and answered ones stay in the list.
std::vector<int> ShareTest::videoRequests() const {
    std::vector<int> ids;
    for (const auto& call : java->callsTo("showRewardAd")) ids.push_back(call.args[1].asInt());
    return ids;
}

void ShareTest::answerLastVideo(bool watched) {
    const std::vector<int> ids = videoRequests();
    // A failed assertion leaves just this helper, and the calling test runs on.
    ASSERT_FALSE(ids.empty());
    QelSDK::postRewardResult(watched, ids.back());
    step();
}

void ShareTest::step(int frames) { testing_support::stepFrames(frames); }

}  // namespace sharetest
