/*
 * Turns an asset name into file contents: the name is checked, resolved to a path, read and then
 * decoded. A refused name, an unresolved path or a failed decode yields nothing.
 */
#include "qelCore/base/AssetReader.h"

#include "engine/storage/FileUtils.h"
#include "qelCore/base/FileEncryptManager.h"

namespace cc {
namespace {

AssetReadObserver& observer() {
    static AssetReadObserver fn;
    return fn;
}

}  // namespace

bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string::npos) return false;
    if (name.size() > 1 && name[1] == ':') return false;  // drive letters
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b/c" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

void setAssetReadObserver(AssetReadObserver fn) { observer() = std::move(fn); }

std::optional<std::string> readAssetFile(const std::string& name) {
    // The observer runs before the name check, so it also hears of refused names and missing
    // files.
    if (observer()) observer()(name);
    if (!isSafeAssetName(name)) return std::nullopt;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return FileEncryptManager::getInstance()->decode(files->getStringFromFile(path));
}

}  // namespace cc
