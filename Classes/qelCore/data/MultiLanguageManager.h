#pragma once
// Localized texts ("i18n/i18n.bin"): per language tag ("en", "hk", "jp", "pt", ...), a map from
// text key to its text (or a list of variants). A key without a text yields the key itself.
#include <map>
#include <string>
#include <vector>

#include "qelCore/base/SingletonT.h"

namespace cc {

class MultiLanguageManager : public SingletonT<MultiLanguageManager> {
public:
    static constexpr const char* kDefaultTag = "en";

    // Replaces all texts with the file's; a missing or malformed file leaves the manager empty.
    bool initWithFile(const std::string& file);
    void clear();

    // Chooses the language of getString. A tag the data does not hold is kept: every key then
    // yields itself (or the default language's text, where getString is asked to fall back).
    void changeLanguageByTag(const std::string& tag) { tag_ = tag; }
    const std::string& getCurrentTag() const { return tag_; }
    bool hasLanguage(const std::string& tag) const { return languages_.count(tag) != 0; }

    // The text of key in the current language: variant `index` of its list (the first one when
    // the index is out of range). When the current language lacks the key and fallbackToDefault
    // is set, the default language's text; otherwise, and when that is missing too, the key.
    std::string getString(const std::string& key, int index = 0, bool fallbackToDefault = false) const;

private:
    friend class SingletonT<MultiLanguageManager>;
    MultiLanguageManager() = default;

    const std::vector<std::string>* find(const std::string& tag, const std::string& key) const;

    std::map<std::string, std::map<std::string, std::vector<std::string>>> languages_;
    std::string tag_ = kDefaultTag;
};

}  // namespace cc
