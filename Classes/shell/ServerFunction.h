#pragma once
// The player's country code from an IP-geolocation web service.
//
//   cc::ServerFunction::setCountryCodeUrl("https://geo.example/json");   // a setting; empty by default
//   cc::ServerFunction::getCountryCode(true);   // asks; registers the player afterwards
//   ...
//   const std::string& code = cc::ServerFunction::countryCode();         // "" until an answer came
//
// The service answers a JSON object with a string member "countryCode". The code is kept in
// storage of its own that lives as long as the process, so an answer arriving after its asker
// went away still lands safely. The code is kept as the service wrote it, any string: whoever
// puts it into a request or a path escapes it there. With no address set nothing is requested.
// Engine thread only (the HTTP client delivers its completions there).
#include <functional>
#include <string>

namespace engine {
struct HttpResponse;
}

namespace cc {

class ServerFunction {
public:
    // The service's address; empty: getCountryCode requests nothing.
    static void setCountryCodeUrl(const std::string& url);
    static const std::string& getCountryCodeUrl();

    // Sends the request; when the answer came (well-formed or failed, see onCountryCodeResponse)
    // and `registerAfter` is set, registerUserInfo follows. False when nothing was sent.
    static bool getCountryCode(bool registerAfter);

    // The last code the service reported, "" before that.
    static const std::string& countryCode();
    static void setCountryCode(const std::string& code);

    // The response handler (null: no response). Logs failures; takes any string "countryCode";
    // then registers the player when asked, except after no response or an answer that is
    // not JSON.
    static void onCountryCodeResponse(const engine::HttpResponse* response, bool registerAfter);

    // Registers the player's information with the game server. The registration is the
    // server client's: it installs it with setRegisterUserInfoHandler; until then this only calls
    // `done` with false.
    using RegisterDone = std::function<void(bool ok)>;
    using RegisterHandler = std::function<void(RegisterDone done)>;
    static void registerUserInfo(RegisterDone done = RegisterDone());
    static void setRegisterUserInfoHandler(RegisterHandler handler);
};

}  // namespace cc
