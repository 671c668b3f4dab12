/*
 * Turns a JSON document of languages into a nested map from tag to key to variants, and answers
 * text lookups from it. A single string and an array are both stored as a list, so a lookup has
 * one form to handle. Loading and clearing leave the current tag alone, so the language may be
 * chosen before or after a load.
 */
#include "qelCore/data/MultiLanguageManager.h"

#include "qelCore/base/JsonRead.h"

namespace cc {

void MultiLanguageManager::clear() { languages_.clear(); }

bool MultiLanguageManager::initWithFile(const std::string& file) {
    clear();
    auto doc = json::readDataFile(file, "qel.i18n");
    if (!doc) return false;
    const auto* languages = json::member(*doc, "languages");
    if (!languages || !languages->IsObject()) return false;
    for (auto& lang : languages->GetObject()) {
        if (!lang.value.IsObject()) continue;
        // The entry is created here even if no text below is usable, so hasLanguage() is then true
        // for a language without texts.
        auto& texts = languages_[std::string(lang.name.GetString(), lang.name.GetStringLength())];
        for (auto& entry : lang.value.GetObject()) {
            std::vector<std::string> variants;
            if (entry.value.IsString()) {
                variants.emplace_back(entry.value.GetString(), entry.value.GetStringLength());
            } else if (entry.value.IsArray()) {
                // Elements that are not strings leave no gap: ["a", 5, "b"] stores "b" as variant
                // 1.
                for (auto& v : entry.value.GetArray())
                    if (v.IsString()) variants.emplace_back(v.GetString(), v.GetStringLength());
            }
            if (!variants.empty())
                texts[std::string(entry.name.GetString(), entry.name.GetStringLength())] = std::move(variants);
        }
    }
    return true;
}

// The pointer leads into languages_, so it must not be kept across clear() or initWithFile().
const std::vector<std::string>* MultiLanguageManager::find(const std::string& tag, const std::string& key) const {
    auto lang = languages_.find(tag);
    if (lang == languages_.end()) return nullptr;
    auto it = lang->second.find(key);
    return it == lang->second.end() ? nullptr : &it->second;
}

std::string MultiLanguageManager::getString(const std::string& key, int index, bool fallbackToDefault) const {
    const std::vector<std::string>* variants = find(tag_, key);
    if (!variants && fallbackToDefault) variants = find(kDefaultTag, key);
    if (!variants || variants->empty()) return key;
    if (index < 0 || static_cast<size_t>(index) >= variants->size()) index = 0;
    return (*variants)[static_cast<size_t>(index)];
}

}  // namespace cc
