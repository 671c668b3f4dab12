#pragma once
// Every asset the framework reads goes through readAssetFile: one place that finds the file
// through the engine's file utilities (search paths, then the assets directory), refuses names
// that could leave the asset folders, and undoes the asset protection when it is switched on
// (FileEncryptManager).
#include <functional>
#include <optional>
#include <string>

namespace cc {

// The whole file, or nothing when the name is not a plain relative asset name, the file is
// missing or unreadable, or it is protected and cannot be opened.
std::optional<std::string> readAssetFile(const std::string& name);

// A relative name made of plain parts: no absolute path, no "..", no empty name, no NUL.
bool isSafeAssetName(const std::string& name);

// Called with the name of every asset read attempt (tests watch which files a start-up loads).
using AssetReadObserver = std::function<void(const std::string& name)>;
void setAssetReadObserver(AssetReadObserver observer);

}  // namespace cc
