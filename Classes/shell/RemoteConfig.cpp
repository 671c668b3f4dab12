/*
 * One process-wide document is filled by the first lookup that can load it, and getRemoteConfig
 * then searches it, first for the whole key and then part by part. The pointers it returns lead
 * into that document and are not copies.
 */
#include "shell/RemoteConfig.h"

#include "engine/storage/FileUtils.h"

namespace {

struct ConfigDocument {
    rapidjson::Document document;
    bool loaded = false;
};

ConfigDocument& config() {
    static ConfigDocument instance;
    return instance;
}

bool loadConfig(ConfigDocument& c) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(RarOZE::kConfigFile);
    // Shorter than the smallest useful document ("{}" and a byte): nothing there yet.
    if (text.size() < 3) return false;
    // Iterative parsing keeps deeply nested input off the call stack.
    c.document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (c.document.HasParseError() || !c.document.IsObject()) {
        c.document.SetObject();
        return false;
    }
    c.loaded = true;
    return true;
}

// A name with an explicit length (the plain-pointer lookup would stop at the first NUL and take
// the rest of the key).
rapidjson::Value memberName(const char* text, size_t length) {
    // StringRef does not copy, so the name is usable only while the caller's key is alive.
    return rapidjson::Value(rapidjson::StringRef(text, static_cast<rapidjson::SizeType>(length)));
}

}  // namespace

const rapidjson::Value* RarOZE::getRemoteConfig(const std::string& key) {
    ConfigDocument& c = config();
    if (!c.loaded && !loadConfig(c)) return nullptr;

    auto root = c.document.FindMember("remoteconfig");
    if (root == c.document.MemberEnd()) return nullptr;
    const rapidjson::Value* value = &root->value;
    if (key.empty()) return value;

    if (value->IsObject()) {
        // Only the full key is tried this way: for "a.b.c" a member named "a.b" is never
        // considered.
        auto whole = value->FindMember(memberName(key.data(), key.size()));
        if (whole != value->MemberEnd()) return &whole->value;
    }

    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        // For "gift.waitSeconds" the first pass takes characters 0 to 3 and sets start to 5, and
        // the second runs to the end at 16. A trailing or doubled dot looks up an empty name.
        const size_t end = dot == std::string::npos ? key.size() : dot;
        if (!value->IsObject()) return nullptr;
        auto member = value->FindMember(memberName(key.data() + start, end - start));
        if (member == value->MemberEnd()) return nullptr;
        value = &member->value;
        if (dot == std::string::npos) return value;
        start = dot + 1;
    }
}

void RarOZE::reset() {
    ConfigDocument& c = config();
    // Values handed out earlier belong to the content dropped here and must not be used
    // afterwards.
    c.document.SetObject();
    c.loaded = false;
}
