// The framework's web calls (against a loopback server) and the particle data cache.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FrameworkFixture.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "qelCore/base/GlobleConfig.h"
#include "qelCore/data/ParticleDataManager.h"
#include "qelCore/net/ServerFunction.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

using namespace cc;

namespace {

struct Services : ::testing::Test {
    std::vector<std::string> logs;
    void SetUp() override {
        engine::setLogSink([this](const std::string&, const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        GlobleConfig::getInstance()->countryCodeUrl.clear();
        GlobleConfig::getInstance()->userInfoUrl.clear();
        engine::HttpClient::destroyInstance();
    }
    bool logged(const std::string& text) const {
        for (auto& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Runs engine-thread closures until done() or five seconds pass.
    template <class F>
    bool waitFor(F done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            engine::drainEngineThreadQueue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

}  // namespace

TEST_F(Services, CountryCodeAnswersCaseByCase) {
    // Without a user-info address the registration fails at once, and the default completion
    // logs it: that line shows whether the handler went on to register.
    struct Case {
        bool hasResponse;
        bool succeed;
        const char* body;
        const char* expectLog;  // "" for none
        const char* code;       // the output afterwards
        bool registers;
    };
    const Case cases[] = {
        {false, false, "", "getCountryCode failed ,no Response", "--", false},
        {true, false, "", "getCountryCode failed : refused", "--", true},
        {true, true, "{not json", "getCountryCode GetParseError", "--", false},
        {true, true, R"({"countryCode":"PT","city":"x"})", "", "PT", true},
        {true, true, R"({"countryCode":7})", "", "--", true},
        {true, true, R"(["countryCode"])", "", "--", true},
    };
    for (const Case& c : cases) {
        engine::HttpResponse r;
        r.succeed = c.succeed;
        r.errorBuffer = c.succeed ? "" : "refused";
        r.body = c.body;
        for (bool registerAfter : {false, true}) {
            logs.clear();
            auto out = std::make_shared<std::string>("--");
            ServerFunction::handleCountryCodeResponse(c.hasResponse ? &r : nullptr, out, registerAfter);
            EXPECT_EQ(*out, c.code) << c.body;
            if (*c.expectLog) {
                EXPECT_TRUE(logged(c.expectLog)) << c.expectLog;
            }
            EXPECT_EQ(logged("registerUserInfo failed"), registerAfter && c.registers) << c.body;
        }
    }
    EXPECT_EQ(ServerFunction::lastCountryCode(), "PT");
}

TEST_F(Services, CountryCodeFromTheGeolocationService) {
    testing_support::HttpTestServer server([](const testing_support::HttpTestRequest& r) {
        testing_support::HttpTestReply reply;
        reply.body = r.target == "/user" ? "ok" : R"({"status":"success","countryCode":"BR"})";
        return reply;
    });
    auto out = std::make_shared<std::string>();
    ServerFunction::getCountryCode(out, false);  // no address set: nothing is sent
    GlobleConfig::getInstance()->countryCodeUrl = server.url("/json");
    ServerFunction::getCountryCode(out, false);
    ASSERT_TRUE(waitFor([&] { return !out->empty(); }));
    EXPECT_EQ(*out, "BR");
    EXPECT_EQ(server.requests().size(), 1u);
    bool called = false, ok = true;
    ServerFunction::registerUserInfo([&](bool good, const std::string&) {
        called = true;
        ok = good;
    });
    EXPECT_TRUE(called);  // no user-info address: fails at once
    EXPECT_FALSE(ok);

    // With an address: the country code and the language go there as a form field.
    GlobleConfig::getInstance()->userInfoUrl = server.url("/user");
    called = false;
    ServerFunction::getCountryCode(out, true);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    const auto user = server.requests().back();
    EXPECT_EQ(user.method, "POST");
    EXPECT_EQ(user.target, "/user");
    EXPECT_EQ(user.body.rfind("info={\"country\":\"BR\",\"language\":", 0), 0u);
    ServerFunction::registerUserInfo([&](bool good, const std::string& body) {
        called = true;
        ok = good && body == "ok";
    });
    ASSERT_TRUE(waitFor([&] { return called; }));
    EXPECT_TRUE(ok);
}

TEST(ParticleData, PropertyListsByNameReadOnce) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("fire.plist"),
                               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key>"
                               "<integer>40</integer></dict></plist>");
    testing_support::writeFile(dir.file("broken.plist"), "<plist><dict><key>x");
    fwtest::useAssets(dir.path());
    auto* particles = ParticleDataManager::getInstance();
    particles->clear();
    EXPECT_EQ(particles->getParticleValueMapBy("fire").at("maxParticles").asInt(), 40);
    EXPECT_TRUE(particles->isLoaded("fire"));
    testing_support::writeFile(dir.file("fire.plist"), "changed");
    EXPECT_EQ(particles->getParticleValueMapBy("fire").size(), 1u);  // kept from the first read
    EXPECT_TRUE(particles->getParticleValueMapBy("fire.plist").empty());  // a name of its own
    EXPECT_TRUE(particles->getParticleValueMapBy("broken").empty());
    EXPECT_TRUE(particles->getParticleValueMapBy("missing").empty());
    EXPECT_TRUE(particles->getParticleValueMapBy("../fire").empty());
    EXPECT_FALSE(particles->isLoaded("missing"));
    particles->clear();
    fwtest::useAssets(fwtest::fixtureAssets());
}
