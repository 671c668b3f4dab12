/*
 * Asks a web service for the player's country code and posts that code with the device language to
 * another service. Both calls hand a request to the HTTP client and deal with the answer in its
 * callback. The country code is kept in a static string, which links the two: the answer handler
 * writes it and registerUserInfo() reads it. To register with a fresh code, let the handler chain
 * the registration through registerAfter instead of calling both in a row.
 */
#include "qelCore/net/ServerFunction.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "qelCore/base/GlobleConfig.h"

namespace cc {
namespace {
// A function-local static is built on first use, so the string is ready even if it is asked for
// during static initialisation.
std::string& lastCode() {
    static std::string code;
    return code;
}
}  // namespace

const std::string& ServerFunction::lastCountryCode() { return lastCode(); }

void ServerFunction::getCountryCode(std::shared_ptr<std::string> output, bool registerAfter) {
    const std::string url = GlobleConfig::getInstance()->countryCodeUrl;
    if (url.empty()) return;
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    // The callback owns a share of output, so the string stays alive until the answer arrives even
    // if the caller has dropped it.
    request.callback = [output = std::move(output), registerAfter](const engine::HttpResponse& r) {
        handleCountryCodeResponse(&r, output, registerAfter);
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

void ServerFunction::handleCountryCodeResponse(const engine::HttpResponse* response,
                                               const std::shared_ptr<std::string>& output, bool registerAfter) {
    if (!response) {
        engine::log("getCountryCode failed ,no Response");
        return;
    }
    // A failed request or an empty body does not end the handler: the registration below can still
    // run, with the code from an earlier answer or an empty one.
    if (!response->succeed) {
        engine::log("getCountryCode failed : %s", response->errorBuffer.c_str());
    } else if (!response->body.empty()) {
        rapidjson::Document doc;
        doc.Parse(response->body.data(), response->body.size());
        // Text that does not parse ends the handling here, before the registration step.
        if (doc.HasParseError()) {
            engine::log("getCountryCode GetParseError %u\n", static_cast<unsigned>(doc.GetParseError()));
            return;
        }
        if (doc.IsObject()) {
            auto it = doc.FindMember("countryCode");
            if (it != doc.MemberEnd() && it->value.IsString()) {
                std::string code(it->value.GetString(), it->value.GetStringLength());
                lastCode() = code;
                // output may be null; the code is then available through lastCountryCode() only.
                if (output) *output = code;
            }
        }
    }
    if (registerAfter) registerUserInfo(defaultCompletion());
}

void ServerFunction::registerUserInfo(Completion completion) {
    const std::string url = GlobleConfig::getInstance()->userInfoUrl;
    if (url.empty()) {
        if (completion) completion(false, {});
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("country");
    writer.String(lastCode().c_str(), static_cast<rapidjson::SizeType>(lastCode().size()));
    const std::string language = engine::Application::getCurrentLanguageCode();
    writer.Key("language");
    writer.String(language.c_str(), static_cast<rapidjson::SizeType>(language.size()));
    writer.EndObject();
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Post;
    // With code "BR" and language "pt" the body is info={"country":"BR","language":"pt"}.
    request.body = std::string("info=") + buffer.GetString();
    request.callback = [completion = std::move(completion)](const engine::HttpResponse& r) {
        if (completion) completion(r.succeed, r.body);
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

ServerFunction::Completion ServerFunction::defaultCompletion() {
    return [](bool ok, const std::string&) {
        if (!ok) engine::log("registerUserInfo failed");
    };
}

}  // namespace cc
