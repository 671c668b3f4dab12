/*
 * Carries state between the find mission and the picture screens. A card tap fills in key and
 * progress, leaving the picture stores the progress, and entering the mission hands the last
 * picture's key and result to the installed opener.
 */
#include "shell/FindExternInterface.h"

#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "shell/FindTools.h"

namespace {

FindExternInterface::FindSceneOpener& findSceneOpener() {
    static FindExternInterface::FindSceneOpener opener;
    return opener;
}

}  // namespace

void FindExternInterface::setFindSceneOpener(FindSceneOpener opener) { findSceneOpener() = std::move(opener); }

bool FindExternInterface::hasFindSceneOpener() { return static_cast<bool>(findSceneOpener()); }

bool FindExternInterface::enterLumenViewInit(const std::string& folder, const std::vector<std::string>& pictureKeys,
                                             const std::vector<std::string>& targetKeys,
                                             const std::vector<std::string>& texts, const std::string& hours,
                                             bool skipIntro) {
    folderName = folder;
    pictures = pictureKeys;
    targets = targetKeys;
    completeHours = hours;

    // Copy the opener: it may replace itself while the scene is built.
    FindSceneOpener opener = findSceneOpener();
    if (!opener) return false;
    // finished and pictureKey come from the record, not from the arguments, so the entry has to be
    // built before finished is cleared.
    FindSceneEntry entry{folder, pictureKeys, targetKeys, finished, pictureKey, texts, hours, skipIntro};
    // A refused opening keeps finished, so the next attempt can still hand the result over.
    if (!opener(entry)) return false;
    finished = false;
    return true;
}

void FindExternInterface::blockiOSorAndroid(const std::string& key, float pictureProgress) {
    // Clears the previous picture's result, which would otherwise be handed over for this key.
    finished = false;
    pictureKey = key;
    progress = pictureProgress;
    fromFind = true;
}

void FindExternInterface::fromGameSceneToFindScene() {
    if (pictureKey.empty()) return;
    engine::UserDefault::getInstance()->setFloatForKey(pictureKey, progress);
}

void FindExternInterface::backFindSceneViewTapClose(bool remove, const std::vector<std::string>& keys) {
    if (!remove) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = files->getWritablePath();
    for (const std::string& key : keys) {
        if (!FindTools::isPlainFileName(key)) continue;
        files->removeFile(dir + key + ".xml");
    }
}

// The opener is a static outside the record, so an installed one survives this.
void FindExternInterface::reset() { *this = FindExternInterface(); }
