#pragma once
// The paper textures laid over the coloured cells of a picture: the fixed catalogue of nine, the
// chosen one and which are unlocked.
//
//   qel::TexManager* textures = qel::TexManager::getInstance();
//   textures->load([](std::vector<qel::TexItem>& items) { ... fill a list ... });
//   textures->setTexture(items[6]);     // the tile picture switches, "_tex_" remembers it
//
// Settings-store keys: "_tex_" (string, the chosen texture path, default "tex/def_.png") and one
// bool per lockable texture, true once its rewarded video was watched. The unlock key is the
// decimal text of a 64-bit hash of the texture path (unlockKey); it names stored entries, so it
// must never change.
//
// Engine thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qelCore/SingletonT.h"

namespace engine {
class GLProgram;
}

namespace qel {

class GameDotScene;

// One catalogue entry.
struct TexItem {
    std::string texture;   // the texture image (asset path)
    std::string preview;   // its preview image in the lists
    bool adLocked = false; // waits for a rewarded video
    int goldPrice = 0;     // gold total needed to pick it (compared, never spent); 0 for all built-ins
};

class TexManager {
public:
    static TexManager* getInstance() { return cc::SingletonT<TexManager>::getInstance(); }

    static constexpr const char* kDefaultTexture = "tex/def_.png";
    static constexpr const char* kDotDefaultTexture = "tex/dot_def_.png";
    static constexpr int kTextureCount = 9;

    // The chosen texture's path.
    std::string current;
    // The running dot picture scene (not owned): set by that scene, cleared when it goes.
    GameDotScene* dotScene = nullptr;

    // Builds the nine items in catalogue order (clearing the lock of every texture whose unlock key
    // is stored) and hands them to the callback before returning.
    void load(const std::function<void(std::vector<TexItem>&)>& callback);
    // Makes the item current for the tile picture (which switches its coloured layer at once).
    // A locked item is unlocked for good: its key is stored and the caller's item is cleared.
    void setTexture(TexItem& item);
    // The dot HUD's choice: makes the item current and hands the dot picture scene (dotScene, when
    // set) the dot variant of it (getDotTexture); a locked item is unlocked for good as in
    // setTexture. The tile picture is left alone. Defined with the dot HUD (dot/DotFormTextures.cpp),
    // its only caller.
    void changeTexture(TexItem& item);
    // Writes "_tex_" = current; with unlock, also true under the unlock key of current.
    void saveData(bool unlock);
    // The texture the dot picture draws with: its own default in place of "tex/def_.png".
    std::string getDotTexture() const;

    // The program both picture scenes draw their paper-textured sprites with (the tile picture's
    // coloured tiles, the dot picture's dots): the sprite's colour where the paper texture is
    // dark, opaque white where its red channel is bright, nothing where the texture is transparent.
    // Built once and kept in the engine's program cache under "qel.paper-mix".
    static engine::GLProgram* paperMixProgram();

    // The settings-store key that marks a texture unlocked.
    static std::string unlockKey(const std::string& texturePath);
    // 64-bit CityHash of 9 to 16 bytes, written out so that it is the same on every platform.
    // Other lengths hash too (shorter ones zero-padded) but no catalogue path has them.
    static uint64_t hashPath(const std::string& bytes);

    // Reads "_tex_" again from the settings store (a host or a test that switched the writable
    // directory).
    void reload();
    // Locks the five lockable textures again, as on a fresh process start (for tests).
    static void resetLockTable();

private:
    friend class cc::SingletonT<TexManager>;
    TexManager();
    // Stores the choice of `current` (the item's texture): "_tex_", and for a locked item its
    // unlock key too, clearing the item's lock.
    void keepChoice_(TexItem& item);
};

}  // namespace qel
