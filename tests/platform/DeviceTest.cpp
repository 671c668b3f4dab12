/*
 * Checks vibration and language settings through the device's static functions. A vibration passes
 * a duration filter and then goes to one replaceable handler, which is either a test lambda or the
 * one that calls Java through the bridge. The handler, the language and the Java backend are
 * shared by the whole process, so the fixture resets them after each test.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/JavaBridge.h"

namespace {

using engine::Device;

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The handler may capture a vector local to the test body, which is already destroyed by
        // now.
        Device::setVibrateHandler(nullptr);
        Device::setLanguageCode("en");
        engine::setJavaBackend(nullptr);
    }
};

TEST_F(DeviceTest, VibrationGoesToTheHandlerWhenItIsAPositiveDuration) {
    Device::vibrate(0.2f);  // no handler: nothing happens
    std::vector<float> seen;
    Device::setVibrateHandler([&seen](float s) { seen.push_back(s); });
    // Zero, negative, NaN and infinite durations are dropped before the handler, so two of six get
    // through.
    for (float s : {0.2f, 0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 1.5f})
        Device::vibrate(s);
    EXPECT_EQ((std::vector<float>{0.2f, 1.5f}), seen);
}

TEST_F(DeviceTest, JavaVibratorCallsTheEngineBridgeClass) {
    auto backend = std::make_shared<engine::RecordingJavaBackend>();
    engine::setJavaBackend(backend);
    Device::useJavaVibrator();
    Device::vibrate(0.2f);

    const auto calls = backend->calls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("org/qel/engine/EngineBridge", calls[0].classPath);
    EXPECT_EQ("vibrate", calls[0].method);
    EXPECT_EQ("(F)V", calls[0].descriptor);
    EXPECT_EQ((engine::JavaArgs{0.2f}), calls[0].args);
    const auto registered = engine::registeredJavaClasses();
    EXPECT_NE(registered.end(), std::find(registered.begin(), registered.end(), "org/qel/engine/EngineBridge"));
}

TEST_F(DeviceTest, LanguageCodeIsNormalised) {
    EXPECT_EQ("en", Device::getLanguageCode());
    // The code is cut at the first dash or underscore and lowercased: zh_Hant_TW gives zh. What
    // remains empty, too long or not made of letters falls back to en.
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "ja"}, {"pt-BR", "pt"}, {"zh_Hant_TW", "zh"}, {"FR", "fr"}, {"", "en"},
        {"../x", "en"}, {"e n", "en"}, {"abcdefghij", "en"}, {"-US", "en"},
    };
    for (const auto& [given, expected] : cases) {
        Device::setLanguageCode(given);
        EXPECT_EQ(expected, Device::getLanguageCode()) << given;
    }
}

}  // namespace
