/*
 * Registers the most recently constructed application as the global instance and translates the
 * language code kept by Device into the engine's enumeration.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Device.h"

namespace engine {
namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application() { g_application = this; }

// Clears the pointer only if it still refers to this object: if A is made, then B, destroying A
// leaves B registered.
Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

// The device keeps the language the host reported; the application only reads it.
std::string Application::getCurrentLanguageCode() { return Device::getLanguageCode(); }

void Application::setCurrentLanguageCode(const std::string& code) { Device::setLanguageCode(code); }

LanguageType Application::getCurrentLanguage() { return languageFromCode(getCurrentLanguageCode()); }

// Scans the table for an exact, case-sensitive match of the whole code. "nb" and "no" both give
// Norwegian, while "EN" or "pt-BR" match no row and reach the English fallback.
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
