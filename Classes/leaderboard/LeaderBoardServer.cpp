/*
 * Works out the server's base URL and the application id from the settings store and the remote
 * configuration. Nothing is cached here, so a changed override or configuration shows at the next
 * call.
 */
#include "leaderboard/LeaderBoardServer.h"

#include "engine/storage/Settings.h"
#include "shell/RemoteConfig.h"

namespace qel {
namespace {

std::string configString(const char* key) {
    // A missing key and a value of another type both read as empty text, which the callers treat
    // as not set.
    const rapidjson::Value* value = RarOZE::getRemoteConfig(key);
    if (!value || !value->IsString()) return {};
    return std::string(value->GetString(), value->GetStringLength());
}

}  // namespace

std::string LeaderBoardServer::baseUrl() {
    std::string url = engine::UserDefault::getInstance()->getStringForKey(kUrlOverrideKey);
    if (url.empty()) url = configString(kUrlConfigKey);
    while (!url.empty() && url.back() == '/') url.pop_back();
    // The request paths begin with a slash, so one left here would be doubled.
    return url;
}

std::string LeaderBoardServer::appId() {
    const std::string id = configString(kAppIdConfigKey);
    return id.empty() ? kDefaultAppId : id;
}

void LeaderBoardServer::setUrlOverride(const std::string& url) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (url.empty()) {
        settings->deleteValueForKey(kUrlOverrideKey);
    } else {
        settings->setStringForKey(kUrlOverrideKey, url);
    }
}

}  // namespace qel
