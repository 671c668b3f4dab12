#include "engine/core/Application.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace engine {
namespace {
Application* g_application = nullptr;
std::string& languageCode() {
    static std::string code = "en";
    return code;
}
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

std::string Application::getCurrentLanguageCode() { return languageCode(); }

void Application::setCurrentLanguageCode(const std::string& code) {
    // Keep the language part of tags like "pt-BR" or "zh_CN", lower case.
    std::string lang;
    for (char c : code) {
        if (c == '-' || c == '_') break;
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    languageCode() = lang.empty() ? "en" : lang;
}

LanguageType Application::getCurrentLanguage() { return languageFromCode(languageCode()); }

LanguageType Application::languageFromCode(const std::string& code) {
    static const std::pair<const char*, LanguageType> table[] = {
        {"en", LanguageType::English},   {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
        {"it", LanguageType::Italian},   {"de", LanguageType::German},    {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese},  {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},    {"nb", LanguageType::Norwegian}, {"no", LanguageType::Norwegian},
        {"pl", LanguageType::Polish},    {"tr", LanguageType::Turkish},   {"uk", LanguageType::Ukrainian},
        {"ro", LanguageType::Romanian},  {"bg", LanguageType::Bulgarian}, {"be", LanguageType::Belarusian},
    };
    for (auto& [c, type] : table)
        if (code == c) return type;
    return LanguageType::English;
}

}  // namespace engine
