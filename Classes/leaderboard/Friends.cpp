/*
 * Turns the JSON texts that the host returns for the player and the friends into UserInfo records.
 * initMe and init ask the host and pass its answer to readMe and readFriends, which fill the
 * shared friends map by id; text of the wrong shape changes nothing. Since readMe clears that map
 * when the player changes, friends read before such a change are lost, and init has to follow it.
 */
#include <rapidjson/document.h>

#include <memory>
#include <utility>

#include "engine/platform/JavaBridge.h"
#include "leaderboard/LeaderBoardData.h"
#include "qelCore/base/JsonRead.h"
#include "shell/HostClasses.h"

namespace qel {
namespace {

// A host text as a document; null when it does not parse. Iterative: a deeply nested text cannot
// exhaust the stack.
std::unique_ptr<rapidjson::Document> parseHostText(const std::string& json) {
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document->HasParseError()) return nullptr;
    return document;
}

UserInfo recordOf(const rapidjson::Value& object) {
    UserInfo info;
    info.picture = cc::json::getString(object, "picture");
    info.name = cc::json::getString(object, "name");
    info.id = cc::json::getString(object, "id");
    return info;
}

std::string askHost(const char* method) {
    return engine::javaCallStaticString(kSdkBridgeClass, method, "()Ljava/lang/String;");
}

}  // namespace

void Friends::initMe() { readMe(askHost("me")); }

void Friends::init() { readFriends(askHost("friends")); }

void Friends::readMe(const std::string& json) {
    std::unique_ptr<rapidjson::Document> document = parseHostText(json);
    if (!document || !document->IsObject() || !document->HasMember("id")) return;
    UserInfo record = recordOf(*document);
    if (!record.id.empty()) {
        // Player "7" followed by player "9" clears the map; the first player, or the same one
        // again, keeps the friends already read.
        if (!owner_.empty() && owner_ != record.id) friends.clear();
        owner_ = record.id;
    }
    friends[record.id] = record;
    me = std::move(record);
}

void Friends::readFriends(const std::string& json) {
    std::unique_ptr<rapidjson::Document> document = parseHostText(json);
    if (!document || !document->IsArray()) return;
    for (const rapidjson::Value& element : document->GetArray()) {
        if (!element.IsObject()) continue;
        UserInfo record = recordOf(element);
        std::string id = record.id;
        // A repeated id overwrites the earlier record; friends absent from the new list stay.
        friends[id] = std::move(record);
    }
}

}  // namespace qel
