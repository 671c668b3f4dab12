#pragma once
// The framework's calls to web services: the country code of the player's address, and the
// registration of the player's basic information. The service addresses are settings in
// GlobleConfig (countryCodeUrl, userInfoUrl); with an address left empty the call sends nothing.
#include <functional>
#include <memory>
#include <string>

namespace engine {
struct HttpResponse;
}

namespace cc {

class ServerFunction {
public:
    using Completion = std::function<void(bool ok, const std::string& body)>;

    // Asks the geolocation service; when its answer is a JSON object with a string member
    // "countryCode", *output becomes that string. Then, when registerAfter is set,
    // registerUserInfo runs with the default completion.
    static void getCountryCode(std::shared_ptr<std::string> output, bool registerAfter);
    // The handler of that answer (null: no answer at all).
    static void handleCountryCodeResponse(const engine::HttpResponse* response,
                                          const std::shared_ptr<std::string>& output, bool registerAfter);
    // The last country code any answer gave ("" before one).
    static const std::string& lastCountryCode();

    // Posts "info=" followed by a JSON object of the country code and the device language to the
    // user-info service; the completion gets the outcome (false at once without an address).
    static void registerUserInfo(Completion completion);
    // Logs a failed registration; nothing else.
    static Completion defaultCompletion();
};

}  // namespace cc
