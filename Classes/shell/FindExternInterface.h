#pragma once
// The hand-over record between the find mission and the picture screens. The mission stores
// which card was tapped (blockiOSorAndroid), the picture screen reports its progress into the
// record while `fromFind` is set and hands it back on leaving (fromGameSceneToFindScene, which
// stores the progress under the picture key in the settings store), and entering the mission again
// hands `finished` over and clears it.
//
// enterLumenViewInit is the entry point that opens the mission from outside. Opening the find
// scene belongs to the find mission, which installs its opener with setFindSceneOpener; until one
// is installed the entry records the set and opens nothing.
//
// Engine thread only.
#include <functional>
#include <string>
#include <vector>

#include "qelCore/SingletonT.h"

// What the find scene is opened with.
struct FindSceneEntry {
    std::string folder;
    std::vector<std::string> pictures;  // the nine picture keys
    std::vector<std::string> targets;   // the three target keys
    bool finished = false;              // the picture handed back was finished
    std::string pictureKey;             // the picture handed back
    std::vector<std::string> texts;     // the mission texts
    std::string hours;                  // mission length in hours, as text
    bool skipIntro = false;
};

class FindExternInterface {
public:
    static FindExternInterface* getInstance() { return cc::SingletonT<FindExternInterface>::getInstance(); }

    // Creates the find scene, makes it the running scene and starts its view with the entry; true
    // when the scene was opened.
    using FindSceneOpener = std::function<bool(const FindSceneEntry&)>;
    static void setFindSceneOpener(FindSceneOpener opener);
    static bool hasFindSceneOpener();

    float progress = 0.0f;  // 0..1, of the picture opened from the mission
    bool finished = false;
    bool fromFind = false;
    std::string pictureKey;
    std::string folderName;
    std::vector<std::string> pictures;
    std::vector<std::string> targets;
    std::string completeHours;

    // Records the set and opens the find mission. `finished` is handed to the mission and cleared
    // once the scene has opened; with no opener installed nothing opens and it is kept. False when
    // nothing was opened.
    bool enterLumenViewInit(const std::string& folder, const std::vector<std::string>& pictureKeys,
                            const std::vector<std::string>& targetKeys, const std::vector<std::string>& texts,
                            const std::string& hours, bool skipIntro);

    // A card was tapped: that picture is about to open in a picture screen.
    void blockiOSorAndroid(const std::string& key, float pictureProgress);

    // The picture screen closes: stores `progress` as a float under `pictureKey` (nothing for an
    // empty key).
    void fromGameSceneToFindScene();

    // When `remove` is set, deletes the tile progress file key + ".xml" in the writable directory
    // for every key. Keys that are empty, contain a path separator, "..", or a NUL are skipped,
    // so nothing outside the writable directory is touched. Missing files are ignored.
    void backFindSceneViewTapClose(bool remove, const std::vector<std::string>& keys);

    // Nothing to do on this platform.
    void tapGoStartRecondingDate() {}

    // Back to the state of a fresh start (all zero or empty); for tests.
    void reset();

private:
    friend class cc::SingletonT<FindExternInterface>;
    FindExternInterface() = default;
};
