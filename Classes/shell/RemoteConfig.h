#pragma once
// Remote configuration values from the asset "raw/default.json": the object under "remoteconfig",
// looked up by dot-separated key paths.
//
//   const rapidjson::Value* wait = RarOZE::getRemoteConfig("gift.waitSeconds");
//   if (wait && wait->IsInt()) use(wait->GetInt());
//
// The file is parsed once, on the first lookup that finds it whole; until then every lookup tries
// again and yields null. Engine thread only.
#include <string>

#include <rapidjson/document.h>

class RarOZE {
public:
    static constexpr const char* kConfigFile = "raw/default.json";

    // The value for `key`, or null:
    //   ""          the "remoteconfig" object itself
    //   "a.b"       a member named exactly "a.b" when there is one, else member b of member a
    // A part that is missing, or a value on the way that is not an object, gives null.
    static const rapidjson::Value* getRemoteConfig(const std::string& key);

    // Forgets the parsed document, so the next lookup reads the file again (for tests and for
    // hosts that replace the file).
    static void reset();
};
