/*
 * The address, the country code and the registration handler live in one process-wide state.
 * getCountryCode sends a request to the address, and onCountryCodeResponse stores the code from
 * the answer and, if asked, goes on to registerUserInfo, which leaves the work to the installed
 * handler. The address must be set first.
 */
#include "shell/ServerFunction.h"

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"

namespace cc {

namespace {

struct CountryCodeState {
    std::string url;
    // Empty until an answer or setCountryCode supplies one.
    std::string code;
    ServerFunction::RegisterHandler registerHandler;
};

CountryCodeState& state() {
    static CountryCodeState instance;
    return instance;
}

}  // namespace

void ServerFunction::setCountryCodeUrl(const std::string& url) { state().url = url; }

const std::string& ServerFunction::getCountryCodeUrl() { return state().url; }

const std::string& ServerFunction::countryCode() { return state().code; }

void ServerFunction::setCountryCode(const std::string& code) { state().code = code; }

bool ServerFunction::getCountryCode(bool registerAfter) {
    const std::string& url = state().url;
    // False means that nothing was sent. True says only that the request went out, not that a code
    // will arrive.
    if (url.empty()) return false;
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    request.tag = "getCountryCode";
    // The handler captures only the flag: the answer goes to the process-wide state.
    request.callback = [registerAfter](const engine::HttpResponse& response) {
        onCountryCodeResponse(&response, registerAfter);
    };
    engine::HttpClient::getInstance()->send(std::move(request));
    return true;
}

void ServerFunction::onCountryCodeResponse(const engine::HttpResponse* response, bool registerAfter) {
    if (response == nullptr) {
        engine::log("getCountryCode failed ,no Response");
        return;
    }
    // A failed transfer or an empty body keeps the old code and still reaches the registration
    // below. A null response or a body that does not parse returns without registering.
    if (!response->succeed) {
        engine::log("getCountryCode failed : %s", response->errorBuffer.c_str());
    } else if (!response->body.empty()) {
        rapidjson::Document doc;
        // Iterative: an answer nested however deep cannot exhaust the stack.
        doc.Parse<rapidjson::kParseIterativeFlag>(response->body.data(), response->body.size());
        if (doc.HasParseError()) {
            engine::log("getCountryCode GetParseError %u\n", static_cast<unsigned>(doc.GetParseError()));
            return;
        }
        if (doc.IsObject()) {
            auto member = doc.FindMember("countryCode");
            // {"countryCode":"DE"} stores DE, while a number in that field leaves the earlier code
            // in place.
            if (member != doc.MemberEnd() && member->value.IsString()) {
                state().code.assign(member->value.GetString(), member->value.GetStringLength());
            }
        }
    }
    if (registerAfter) registerUserInfo();
}

void ServerFunction::registerUserInfo(RegisterDone done) {
    // Copy: the handler may replace itself.
    RegisterHandler handler = state().registerHandler;
    if (handler) {
        // Calling done is now up to the handler. Without a handler done gets false at once, so the
        // caller is not left waiting.
        handler(std::move(done));
    } else if (done) {
        done(false);
    }
}

void ServerFunction::setRegisterUserInfoHandler(RegisterHandler handler) { state().registerHandler = std::move(handler); }

}  // namespace cc
