/*
 * Names flow from the list file into ResourceManager's lists, and each run copies them into a new
 * FrameLoader. The scheduler then calls update_ once per frame, which has syncLoad pass one name
 * to its kind's preloader and report progress. After the last entry the loader unschedules itself,
 * runs the completion, which also ends the LoadResourceProcessor, and deletes itself. The lists
 * are not emptied by a run, so a later run walks the same names again.
 */
#include "shell/ResourcePreload.h"

#include <array>

#include <rapidjson/document.h>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/data/EditorDataManager.h"
#include "qelCore/data/ParticleDataManager.h"
#include "qelCore/sound/SoundManager.h"

namespace {

struct PreloaderTable {
    std::array<FrameLoader::Preloader, kFrameLoaderTypeCount> slots;

    PreloaderTable() { setDefaults(); }
    void setDefaults() {
        // Emptying all slots first also removes a preloader that was set for a kind without a
        // default, such as index 0.
        for (auto& slot : slots) slot = nullptr;
        slots[kFrameLoaderTypeMusic] = [](const std::string& name) { cc::SoundManager::getInstance()->preloadMusic(name); };
        slots[kFrameLoaderTypeSound] = [](const std::string& name) { cc::SoundManager::getInstance()->preloadSound(name); };
        const FrameLoader::Preloader image = [](const std::string& name) {
            engine::TextureCache::getInstance()->addImage(name);
        };
        slots[kFrameLoaderTypePng] = image;
        slots[kFrameLoaderTypeJpg] = image;
        slots[kFrameLoaderTypeSkeleton] = [](const std::string& name) {
            cc::EditorDataManager::getInstance()->getSpineAnimationDataBy(name);
        };
        slots[kFrameLoaderTypePlist] = [](const std::string& name) {
            cc::ParticleDataManager::getInstance()->getParticleValueMapBy(name);
        };
    }
};

PreloaderTable& preloaders() {
    static PreloaderTable table;
    return table;
}

}  // namespace

// ---- ResourceManager --------------------------------------------------------------------------

bool ResourceManager::loadResourceConfig(const std::string& path) {
    // Sized before the file is read, so that indexing by kind is valid below and the lists exist
    // even when loading fails. Names from earlier files are kept.
    lists.resize(kFrameLoaderTypeCount);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;

    static const std::pair<const char*, kFrameLoaderType> kKeys[] = {
        {"music", kFrameLoaderTypeMusic}, {"skeleton", kFrameLoaderTypeSkeleton}, {"plist", kFrameLoaderTypePlist},
        {"jpg", kFrameLoaderTypeJpg},     {"png", kFrameLoaderTypePng},
    };
    for (const auto& [key, type] : kKeys) {
        auto member = doc.FindMember(key);
        if (member == doc.MemberEnd() || !member->value.IsArray()) continue;
        for (const auto& element : member->value.GetArray()) {
            if (element.IsString()) lists[type].emplace_back(element.GetString(), element.GetStringLength());
        }
    }
    return true;
}

void ResourceManager::initFrameLoader(FrameLoader& loader) const {
    // Before loadResourceConfig has run there are no lists, so nothing is added and the run
    // completes at once.
    for (size_t type = 0; type < lists.size() && type < kFrameLoaderTypeCount; ++type) {
        for (const std::string& name : lists[type]) loader.add(name, static_cast<kFrameLoaderType>(type));
    }
}

// ---- FrameLoader ------------------------------------------------------------------------------

void FrameLoader::setPreloader(kFrameLoaderType type, Preloader preloader) {
    if (type < 0 || type >= kFrameLoaderTypeCount) return;
    preloaders().slots[type] = std::move(preloader);
}

void FrameLoader::resetPreloaders() { preloaders().setDefaults(); }

void FrameLoader::add(const std::string& name, kFrameLoaderType type) { resources.push_back({name, type}); }

void FrameLoader::load() {
    if (resources.empty()) {
        // This deletes the loader inside load(), so a caller must not touch the loader after
        // load() returns.
        onLoaderCompleted();
        return;
    }
    // Without this a second call would set the count back to 0 and load the first entries again.
    if (loading) return;
    loading = true;
    loadedCount = 0;
    // The raw this stays valid because update_ removes the callback before the loader is deleted.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { update_(); });
}

void FrameLoader::syncLoad() {
    // A call past the last entry does nothing and reports no progress.
    if (loadedCount < 0 || static_cast<size_t>(loadedCount) >= resources.size()) return;
    const Entry& entry = resources[static_cast<size_t>(loadedCount)];
    if (entry.type >= 0 && entry.type < kFrameLoaderTypeCount) {
        // Copy: a preloader may replace itself.
        Preloader preload = preloaders().slots[entry.type];
        if (preload) preload(entry.name);
    }
    // Counted before the report, so the last entry shows as 100 percent. An entry whose kind has
    // no preloader is counted as well, or the run would never end.
    ++loadedCount;
    if (onProgress) onProgress();
}

void FrameLoader::update_() {
    syncLoad();
    if (static_cast<size_t>(loadedCount) >= resources.size()) {
        // Must come before onLoaderCompleted, which deletes this object; the scheduler would
        // otherwise call into freed memory on the next frame.
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        onLoaderCompleted();
    }
}

void FrameLoader::onLoaderCompleted() {
    loading = false;
    if (onComplete) onComplete();
    delete this;
}

// ---- LoadResourceProcessor --------------------------------------------------------------------

void LoadResourceProcessor::start(CompleteFn onComplete, ProgressFn onProgress) {
    (new LoadResourceProcessor(std::move(onComplete), std::move(onProgress)))->run_();
}

void LoadResourceProcessor::run_() {
    FrameLoader* loader = new FrameLoader();
    ResourceManager::getInstance()->initFrameLoader(*loader);
    // The processor lives until this runs, since the callbacks it holds are needed for the whole
    // run. Nothing may use its members after the delete.
    loader->onComplete = [this] {
        if (complete_) complete_();
        delete this;
    };
    loader->onProgress = [this, loader] {
        if (progress_) {
            // With 4 entries the reports are 25, 50, 75 and 100. The total cannot be 0, because
            // progress is reported only after an entry.
            progress_(static_cast<float>(loader->loadedCount) * 100.0f / static_cast<float>(loader->resources.size()));
        }
    };
    // Has to stay the last statement: with empty lists both the loader and this processor are
    // already deleted when it returns.
    loader->load();
}
