#include "engine/platform/Device.h"

#include <cctype>
#include <cmath>
#include <mutex>

#include "engine/platform/JavaBridge.h"

namespace engine {
namespace {

// The host may set these from its own threads; calls come from the engine thread.
struct DeviceState {
    std::mutex mutex;
    Device::VibrateHandler vibrate;
    std::string language = "en";
};

DeviceState& state() {
    static DeviceState* s = new DeviceState();  // never destroyed: the host may call during exit
    return *s;
}

}  // namespace

void Device::vibrate(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return;
    VibrateHandler handler;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        handler = state().vibrate;
    }
    if (handler) handler(seconds);  // outside the lock: the handler may call back into Device
}

void Device::setVibrateHandler(VibrateHandler handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().vibrate = std::move(handler);
}

void Device::useJavaVibrator() {
    registerJavaClass(kEngineBridgeClass);
    setVibrateHandler([](float seconds) {
        javaCallStaticVoid(kEngineBridgeClass, kVibrateMethod, kVibrateDescriptor, {seconds});
    });
}

void Device::setLanguageCode(const std::string& code) {
    // Only letters are kept, so the code is safe wherever it ends up (file names, keys).
    std::string lang;
    for (char c : code) {
        if (c == '-' || c == '_') break;
        if (!std::isalpha(static_cast<unsigned char>(c)) || lang.size() >= 8) {
            lang.clear();
            break;
        }
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    state().language = lang.empty() ? "en" : lang;
}

std::string Device::getLanguageCode() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().language;
}

}  // namespace engine
