/*
 * Exercises the path from an HTTP answer to a stored country code, and the user registration that
 * may follow it. Several cases pass hand-made responses straight to the answer handler, while the
 * last goes through a local server, where the test must drain the engine-thread queue before any
 * result shows. Address, code and registration handler are static state of ServerFunction, so the
 * fixture resets them around each test. The handler it installs only counts calls, and that count
 * shows whether registration followed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "shell/ServerFunction.h"
#include "support/GLTestSupport.h"
#include "support/HttpTestServer.h"

using cc::ServerFunction;
using testing_support::HttpTestReply;
using testing_support::HttpTestRequest;
using testing_support::HttpTestServer;

namespace {

class CountryCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerFunction::setCountryCodeUrl("");
        ServerFunction::setCountryCode("");
        // Captures the fixture, so TearDown has to remove it before the object goes away. It
        // reports success at once, and a caller may pass an empty completion.
        ServerFunction::setRegisterUserInfoHandler([this](ServerFunction::RegisterDone done) {
            ++registrations;
            if (done) done(true);
        });
    }
    void TearDown() override {
        ServerFunction::setRegisterUserInfoHandler(nullptr);
        ServerFunction::setCountryCodeUrl("");
        ServerFunction::setCountryCode("");
        engine::HttpClient::destroyInstance();
    }
    // A failed answer carries status 0 and its error text, a good one status 200.
    static engine::HttpResponse answer(bool ok, const std::string& body, const std::string& error = "") {
        engine::HttpResponse r;
        r.succeed = ok;
        r.responseCode = ok ? 200 : 0;
        r.body = body;
        r.errorBuffer = error;
        return r;
    }
    // Runs engine-thread closures until pred holds (the HTTP answer comes from a worker thread).
    template <class Pred>
    static bool waitUntil(Pred pred) {
        // The steady clock keeps the limit independent of changes to the wall clock. The 20
        // seconds are spent only when the condition never comes true.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Draining comes before the check, so pred sees what the closures of this round have
            // just done.
            engine::drainEngineThreadQueue();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    int registrations = 0;
    testing_support::LogCapture log;
    // An alias, so lines captured later show up here too. log is declared first because members
    // are initialised in declaration order.
    std::vector<std::string>& logLines = log.lines;
};

}  // namespace

// The string is taken as it stands, with no check of length or letters. Only a string under
// "countryCode" in a top-level object replaces the old code.
TEST_F(CountryCodeTest, HandlerTakesAnyStringCountryCode) {
    struct Case {
        std::string body;
        std::string code;  // the stored code afterwards (it starts as "XX")
    };
    const Case cases[] = {
        {R"({"countryCode": "US"})", "US"},
        {R"({"countryCode": "deu", "country": "Germany"})", "deu"},
        {R"({"countryCode": "U"})", "U"},
        {R"({"countryCode": "USAA"})", "USAA"},
        {R"({"countryCode": "U1"})", "U1"},
        {R"({"countryCode": ""})", ""},
        {R"({"countryCode": "U\u0000x"})", std::string("U\0x", 3)},
        {R"({"countryCode": 44})", "XX"},
        {R"({"country": "US"})", "XX"},
        {R"(["US"])", "XX"},
        {R"("US")", "XX"},
    };
    for (const Case& c : cases) {
        // Set again for each row, otherwise an ignored answer would show the code of the row
        // before.
        ServerFunction::setCountryCode("XX");
        engine::HttpResponse r = answer(true, c.body);
        ServerFunction::onCountryCodeResponse(&r, false);
        EXPECT_EQ(ServerFunction::countryCode(), c.code) << c.body;
    }
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(registrations, 0);
}

// A parser that recursed once per bracket would run out of stack at this depth, so returning at
// all is part of what is tested.
TEST_F(CountryCodeTest, AnAnswerNestedAMillionDeepIsAParseErrorOrIgnored) {
    // Open only: a parse error, logged; registration does not follow.
    engine::HttpResponse open = answer(true, std::string(1000000, '['));
    ServerFunction::setCountryCode("XX");
    ServerFunction::onCountryCodeResponse(&open, true);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("getCountryCode GetParseError"), std::string::npos);
    EXPECT_EQ(registrations, 0);
    // Balanced: well-formed JSON that is no object; the code stays, registration follows.
    engine::HttpResponse balanced = answer(true, std::string(1000000, '[') + std::string(1000000, ']'));
    ServerFunction::onCountryCodeResponse(&balanced, true);
    EXPECT_EQ(ServerFunction::countryCode(), "XX");
    EXPECT_EQ(registrations, 1);
}

// A null response and a parse error end the chain, while a failed request still leads to
// registration. Log lines and registrations add up through the test, so the expected counts are
// running totals.
TEST_F(CountryCodeTest, FailuresAreLoggedAndRegistrationFollowsUnlessStopped) {
    ServerFunction::onCountryCodeResponse(nullptr, true);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("getCountryCode failed ,no Response"), std::string::npos);
    EXPECT_EQ(registrations, 0);

    engine::HttpResponse failed = answer(false, "", "Connection refused");
    ServerFunction::onCountryCodeResponse(&failed, true);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("getCountryCode failed : Connection refused"), std::string::npos);
    EXPECT_EQ(registrations, 1);

    engine::HttpResponse broken = answer(true, "{\"countryCode\": ");
    ServerFunction::onCountryCodeResponse(&broken, true);
    ASSERT_EQ(logLines.size(), 3u);
    EXPECT_NE(logLines[2].find("getCountryCode GetParseError"), std::string::npos);
    EXPECT_EQ(registrations, 1);

    engine::HttpResponse good = answer(true, R"({"countryCode": "FR"})");
    ServerFunction::onCountryCodeResponse(&good, true);
    EXPECT_EQ(ServerFunction::countryCode(), "FR");
    EXPECT_EQ(registrations, 2);
    ServerFunction::onCountryCodeResponse(&good, false);
    EXPECT_EQ(registrations, 2);

    // With no registration installed the completion hears false.
    ServerFunction::setRegisterUserInfoHandler(nullptr);
    // Starts as true, so a completion that is never called fails the check too.
    bool heard = true;
    ServerFunction::registerUserInfo([&](bool ok) { heard = ok; });
    EXPECT_FALSE(heard);
}

TEST_F(CountryCodeTest, WithoutAnAddressNothingIsRequested) {
    EXPECT_EQ(ServerFunction::getCountryCodeUrl(), "");
    EXPECT_FALSE(ServerFunction::getCountryCode(true));
    // An empty queue shows that no work was put off until later either.
    EXPECT_EQ(engine::pendingEngineThreadFunctions(), 0u);
    EXPECT_EQ(registrations, 0);
}

TEST_F(CountryCodeTest, RequestToTheServiceStoresTheCode) {
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestReply reply;
        reply.body = R"({"countryCode": "NL"})";
        return reply;
    });
    ServerFunction::setCountryCodeUrl(server.url("/json"));
    ASSERT_TRUE(ServerFunction::getCountryCode(true));
    // Registration is the last step of the chain, so once it is counted the code must already be
    // stored.
    ASSERT_TRUE(waitUntil([&] { return registrations == 1; }));
    EXPECT_EQ(ServerFunction::countryCode(), "NL");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/json");

    // A refused connection keeps the code and still registers.
    ServerFunction::setCountryCodeUrl("http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()) + "/");
    // Nothing listens on that port, so the request fails and "NL" can only be left from the first
    // half.
    ASSERT_TRUE(ServerFunction::getCountryCode(true));
    ASSERT_TRUE(waitUntil([&] { return registrations == 2; }));
    EXPECT_EQ(ServerFunction::countryCode(), "NL");
    EXPECT_FALSE(logLines.empty());
}
