#include "qelCore/base/AssetReader.h"

#include <cstdio>

#include "qelCore/base/FileEncryptManager.h"

namespace cc {
namespace {

std::vector<std::string>& searchPaths() {
    static std::vector<std::string> paths;
    return paths;
}

AssetReadObserver& observer() {
    static AssetReadObserver fn;
    return fn;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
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
        const std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

void setAssetSearchPaths(const std::vector<std::string>& folders) {
    auto& paths = searchPaths();
    paths.clear();
    for (std::string f : folders) {
        if (f.empty()) continue;
        if (f.back() != '/') f.push_back('/');
        paths.push_back(f);
    }
}

const std::vector<std::string>& assetSearchPaths() { return searchPaths(); }

void setAssetReadObserver(AssetReadObserver fn) { observer() = std::move(fn); }

std::optional<std::string> readAssetFile(const std::string& name) {
    if (observer()) observer()(name);
    if (!isSafeAssetName(name)) return std::nullopt;
    for (const std::string& folder : searchPaths()) {
        if (auto bytes = readWholeFile(folder + name))
            return FileEncryptManager::getInstance()->decode(std::move(*bytes));
    }
    return std::nullopt;
}

}  // namespace cc
