#pragma once
// The start-up of the framework that every top-level scene runs before it builds its content.
#include <string>

#include "engine/core/Application.h"

namespace engine {
class Node;
}

// Loads the framework's data files in their fixed order, registers the action factories, picks
// the language of the texts (only with language texts), registers the 23 default control
// creators and installs the UI root on the scene. Checks no result: a file that cannot be loaded
// leaves its manager empty.
void initSceneFramework(engine::Node* scene, bool withLanguageTexts);

namespace cc {

// Registers the creators of control type ids 0 to 22, in increasing order; a creator registered
// earlier for one of these ids is replaced.
void registerUIDefaultCreater();

// The text language tag of a device language: "en", "hk" (Chinese), "jp" (Japanese),
// "pt" (Portuguese), and "en" for every other language.
std::string languageTagForDevice(engine::LanguageType language);

}  // namespace cc
