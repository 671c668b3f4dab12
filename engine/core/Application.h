#pragma once
// The application object: the game derives from it; the platform glue makes one, asks it for the
// GL context attributes before the surface exists, calls the launch handler once the surface
// exists, and the background/foreground handlers as the app goes and comes back.
#include <string>

namespace engine {

enum class LanguageType {
    English, Chinese, French, Italian, German, Spanish, Dutch, Russian, Korean, Japanese,
    Hungarian, Portuguese, Arabic, Norwegian, Polish, Turkish, Ukrainian, Romanian, Bulgarian,
    Belarusian,
};

class Application {
public:
    // The one application object, or null.
    static Application* getInstance();
    virtual ~Application();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The device language as set by the host (Device::setLanguageCode), as a code ("en", "zh",
    // ...) and as the enumeration.
    static std::string getCurrentLanguageCode();
    static LanguageType getCurrentLanguage();
    static void setCurrentLanguageCode(const std::string& code);
    // Maps an ISO 639-1 code to the enumeration (unknown codes: English).
    static LanguageType languageFromCode(const std::string& code);

protected:
    Application();
};

}  // namespace engine
