#pragma once
// Device services the host provides: vibration and the device language.
//
// Both are set up by the host. The JVM host calls Device::useJavaVibrator(), which forwards every
// vibration to the static Java method kEngineBridgeClass.vibrate(float seconds), descriptor "(F)V";
// the desktop host implements that method by recording the request. Tests install their own
// handler. Without a handler a vibration does nothing.
#include <functional>
#include <string>

namespace engine {

class Device {
public:
    // The host's engine glue class, slash-separated as the Java bridge takes it.
    static constexpr const char* kEngineBridgeClass = "org/qel/engine/EngineBridge";
    static constexpr const char* kVibrateMethod = "vibrate";
    static constexpr const char* kVibrateDescriptor = "(F)V";

    using VibrateHandler = std::function<void(float seconds)>;

    // Asks for a vibration of `seconds`; a duration that is not a positive number is ignored.
    static void vibrate(float seconds);
    // Replaces the handler (an empty function removes it).
    static void setVibrateHandler(VibrateHandler handler);
    // Installs the handler that calls the host's EngineBridge.vibrate through the Java bridge, and
    // registers that class with the bridge.
    static void useJavaVibrator();

    // The device language as an ISO 639-1 code ("en", "zh", "ja", ...), set by the host; "en"
    // until then. Region and script parts are dropped and the code is lower-cased: "pt-BR" and
    // "pt_BR" give "pt"; an empty code, or one with anything but letters, gives "en".
    static void setLanguageCode(const std::string& code);
    static std::string getLanguageCode();
};

}  // namespace engine
