#pragma once
// Preloading lists of resources, one per frame, with progress and completion callbacks.
//
//   ResourceManager::getInstance()->loadResourceConfig("preload.json");   // names by kind
//   LoadResourceProcessor::start([] { ready(); }, [](float percent) { bar(percent); });
//
// The list file is a JSON object whose arrays "music", "skeleton", "plist", "jpg" and "png" hold
// resource names. A run walks every name of every list, loads one per frame step and reports the
// percent done after each; it owns itself and ends after its completion has run.
//
// How one resource is preloaded is per kind (FrameLoader::setPreloader). The defaults: music and
// sound effects through the framework's sound manager, png and jpg images into the engine's
// texture cache (this needs the GL context), skeleton names looked up in the editor data,
// particle property lists read into the framework's particle data. A kind without a preloader is
// passed over (it still counts as loaded). Engine thread only.
#include <functional>
#include <string>
#include <vector>

#include "qelCore/SingletonT.h"

// The kind of a resource, and the index of its list in ResourceManager::lists.
enum kFrameLoaderType : int {
    kFrameLoaderTypeNone = 0,
    kFrameLoaderTypePlist = 1,     // particle data by name        (list file key "plist")
    kFrameLoaderTypeMusic = 4,     // music                        ("music")
    kFrameLoaderTypeSound = 5,     // sound effect                 (no list file key)
    kFrameLoaderTypePng = 7,       // image into the texture cache ("png")
    kFrameLoaderTypeJpg = 8,       // image into the texture cache ("jpg")
    kFrameLoaderTypeSkeleton = 10, // skeleton animation data      ("skeleton")
    kFrameLoaderTypeCount = 11,
};

class FrameLoader;

class ResourceManager {
public:
    static ResourceManager* getInstance() { return cc::SingletonT<ResourceManager>::getInstance(); }

    // Resource names per kind, indexed by kFrameLoaderType (always kFrameLoaderTypeCount lists
    // once loadResourceConfig ran).
    std::vector<std::vector<std::string>> lists;

    // Appends the names of the list file at `path` to the lists. A file that is missing, does not
    // parse or is not an object adds nothing and gives false; a key that is missing or not an
    // array adds nothing, and so does an element that is not a string.
    bool loadResourceConfig(const std::string& path);

    // Adds every name of every list to the loader, list 0 first, with its list's index as kind.
    void initFrameLoader(FrameLoader& loader) const;

private:
    friend class cc::SingletonT<ResourceManager>;
    ResourceManager() = default;
};

// Loads its entries one per frame step. Made with new; from load() on it owns itself and deletes
// itself after its completion (at once when it has no entries).
class FrameLoader {
public:
    using Preloader = std::function<void(const std::string& name)>;
    struct Entry {
        std::string name;
        kFrameLoaderType type = kFrameLoaderTypeNone;
    };

    // The preloader of a kind (an empty function: that kind is passed over). Process-wide.
    static void setPreloader(kFrameLoaderType type, Preloader preloader);
    // Back to the defaults above.
    static void resetPreloaders();

    std::vector<Entry> resources;
    bool loading = false;
    int loadedCount = 0;
    std::function<void()> onComplete;
    std::function<void()> onProgress;  // after each entry

    void add(const std::string& name, kFrameLoaderType type);
    // Starts the run on the engine's scheduler (priority 0); no entries: completes at once.
    // Calling it again while loading does nothing.
    void load();
    // Loads the next entry, counts it and reports progress.
    void syncLoad();

private:
    void update_();
    void onLoaderCompleted();
};

// One preloading run over ResourceManager's lists.
class LoadResourceProcessor {
public:
    using CompleteFn = std::function<void()>;
    using ProgressFn = std::function<void(float percent)>;

    // Starts a run: `onProgress` gets loaded x 100 / total after each entry, `onComplete` runs
    // once at the end (at once when the lists are empty). Either may be empty.
    static void start(CompleteFn onComplete, ProgressFn onProgress);

private:
    LoadResourceProcessor(CompleteFn complete, ProgressFn progress)
        : complete_(std::move(complete)), progress_(std::move(progress)) {}
    void run_();

    CompleteFn complete_;
    ProgressFn progress_;
};
