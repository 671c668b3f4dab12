/*
 * Checks the layer through which the engine calls static Java methods, with a recording backend in
 * place of a real virtual machine. A call is first compared with its descriptor, then passed to
 * the installed backend, and its answer or a default comes back. The default is false for a
 * boolean and {} for a string. The backend and the list of registered classes are shared by the
 * whole process, so tests install their own backend and look up only their own class paths.
 */
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using engine::JavaArgs;
using engine::JavaResult;
using engine::JavaValue;
using engine::RecordingJavaBackend;

constexpr const char* kSdk = "org/qel/host/SdkBridge";

// Installs a fresh recording backend for each test and removes it afterwards.
class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<RecordingJavaBackend>();
        engine::setJavaBackend(backend);
    }
    // The test's own pointer may keep the backend alive, but the bridge must stop sending calls to
    // it.
    void TearDown() override { engine::setJavaBackend(nullptr); }

    std::shared_ptr<RecordingJavaBackend> backend;
};

TEST(JavaBridgeWithoutBackend, EveryCallIsSkipped) {
    // This test does not use the fixture, so it clears the backend itself and does not depend on
    // what ran before.
    engine::setJavaBackend(nullptr);
    EXPECT_FALSE(engine::javaCallStaticVoid(kSdk, "login", "()V"));
    EXPECT_FALSE(engine::javaCallStaticBool(kSdk, "isLogin", "()Z"));
    EXPECT_EQ("{}", engine::javaCallStaticString(kSdk, "me", "()Ljava/lang/String;"));
}

TEST_F(JavaBridgeTest, RecordsCallsInOrderWithTheirArguments) {
    EXPECT_TRUE(engine::javaCallStaticVoid("org/qel/host/HostActivity", "getData", "(IZFII)V",
                                           {3, true, 0.5f, 0, 12}));
    engine::javaCallStaticBool(kSdk, "hasRewardAd", "(Ljava/lang/String;)Z", {"rewards"});
    engine::javaCallStaticString(kSdk, "friends", "()Ljava/lang/String;");

    const auto calls = backend->calls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(JavaResult::Void, calls[0].kind);
    EXPECT_EQ("org/qel/host/HostActivity", calls[0].classPath);
    EXPECT_EQ("getData", calls[0].method);
    EXPECT_EQ("(IZFII)V", calls[0].descriptor);
    EXPECT_EQ((JavaArgs{3, true, 0.5f, 0, 12}), calls[0].args);
    EXPECT_EQ(JavaResult::Bool, calls[1].kind);
    EXPECT_EQ((JavaArgs{"rewards"}), calls[1].args);
    EXPECT_EQ(JavaResult::String, calls[2].kind);
    EXPECT_EQ("friends", calls[2].method);
    // Selects by method name across the whole log, here one of three calls.
    EXPECT_EQ(1u, backend->callsTo("hasRewardAd").size());
}

TEST_F(JavaBridgeTest, AnswersComeFromTheSettingsOrTheDefaults) {
    EXPECT_FALSE(engine::javaCallStaticBool(kSdk, "isLogin", "()Z"));
    EXPECT_EQ("{}", engine::javaCallStaticString(kSdk, "me", "()Ljava/lang/String;"));

    // Answers are set by method name alone; the class path plays no part in choosing them.
    backend->setBoolAnswer("isLogin", true);
    backend->setStringAnswer("me", std::string("{\"id\":\"p1\"}"));
    EXPECT_TRUE(engine::javaCallStaticBool(kSdk, "isLogin", "()Z"));
    EXPECT_EQ("{\"id\":\"p1\"}", engine::javaCallStaticString(kSdk, "me", "()Ljava/lang/String;"));

    backend->setStringAnswer("me", std::nullopt);  // Java answered null
    // A null answer turns into the default, so callers that parse the text still get a valid empty
    // object. The empty string below is a real answer and is kept.
    EXPECT_EQ("{}", engine::javaCallStaticString(kSdk, "me", "()Ljava/lang/String;"));
    backend->setStringAnswer("me", std::string());  // an empty answer stays empty
    EXPECT_EQ("", engine::javaCallStaticString(kSdk, "me", "()Ljava/lang/String;"));
}

TEST_F(JavaBridgeTest, MissingMethodsAnswerTheDefaults) {
    backend->setBoolAnswer("isLogin", true);
    backend->setStringAnswer("me", std::string("x"));
    // Marking a method as missing outranks the answer set for it above, so both queries fall back
    // to their defaults.
    for (const char* m : {"isLogin", "me", "login"}) backend->setMissing(m);

    EXPECT_FALSE(engine::javaCallStaticBool(kSdk, "isLogin", "()Z"));
    EXPECT_EQ("{}", engine::javaCallStaticString(kSdk, "me", "()Ljava/lang/String;"));
    EXPECT_FALSE(engine::javaCallStaticVoid(kSdk, "login", "()V"));
    EXPECT_EQ(3u, backend->callCount());  // still recorded: the game did try
}

// One row of the table below: a descriptor, the arguments and result kind the caller uses, and
// whether the two should agree.
struct DescriptorCase {
    const char* descriptor;
    JavaArgs args;
    JavaResult result;
    bool matches;
};

class DescriptorMatching : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorMatching, ChecksArgumentsAndResult) {
    const DescriptorCase& c = GetParam();
    // The descriptor is added to the failure text because the generated test names show only the
    // row's index.
    EXPECT_EQ(c.matches, engine::javaDescriptorMatches(c.descriptor, c.args, c.result)) << c.descriptor;
}

// The match is strict on both sides: count, order and type of the arguments, then the result, with
// nothing left over after it. Numbers are not converted, so 1.0f does not fit I. A
// java/lang/Object result is accepted where a string is wanted, but an Object parameter is not.
INSTANTIATE_TEST_SUITE_P(
    Table, DescriptorMatching,
    ::testing::Values(
        DescriptorCase{"()V", {}, JavaResult::Void, true},
        DescriptorCase{"(IZFII)V", {1, false, 0.2f, 4, 5}, JavaResult::Void, true},
        DescriptorCase{"(Ljava/lang/String;I)V", {"rewards", 1}, JavaResult::Void, true},
        DescriptorCase{"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                       {"Guide", "skip", "skip", 1}, JavaResult::Void, true},
        DescriptorCase{"(Ljava/lang/String;)Z", {"rewards"}, JavaResult::Bool, true},
        DescriptorCase{"()Ljava/lang/String;", {}, JavaResult::String, true},
        DescriptorCase{"()Ljava/lang/Object;", {}, JavaResult::String, true},
        DescriptorCase{"()Z", {}, JavaResult::Void, false},              // wrong result kind
        DescriptorCase{"()V", {}, JavaResult::Bool, false},
        DescriptorCase{"()I", {}, JavaResult::String, false},
        DescriptorCase{"(I)V", {}, JavaResult::Void, false},             // too few arguments
        DescriptorCase{"()V", {1}, JavaResult::Void, false},             // too many
        DescriptorCase{"(I)V", {1.0f}, JavaResult::Void, false},         // float for int
        DescriptorCase{"(Z)V", {1}, JavaResult::Void, false},            // int for boolean
        DescriptorCase{"(Ljava/lang/Object;)V", {"x"}, JavaResult::Void, false},
        DescriptorCase{"(J)V", {1}, JavaResult::Void, false},            // unsupported type
        DescriptorCase{"([I)V", {1}, JavaResult::Void, false},
        DescriptorCase{"", {}, JavaResult::Void, false},                 // malformed
        DescriptorCase{"V", {}, JavaResult::Void, false},
        DescriptorCase{"(", {}, JavaResult::Void, false},
        DescriptorCase{"(I", {1}, JavaResult::Void, false},
        DescriptorCase{"(L;)V", {"x"}, JavaResult::Void, false},
        DescriptorCase{"(Ljava/lang/String)V", {"x"}, JavaResult::Void, false},
        DescriptorCase{"()VV", {}, JavaResult::Void, false},
        DescriptorCase{"()Ljava/lang/String;x", {}, JavaResult::String, false}));

TEST_F(JavaBridgeTest, CallsWithMismatchedArgumentsAreSkippedUnsent) {
    // The descriptor names a string and an int, and only the string is given.
    EXPECT_FALSE(engine::javaCallStaticVoid(kSdk, "showRewardAd", "(Ljava/lang/String;I)V", {"rewards"}));
    backend->setBoolAnswer("hasRewardAd", true);
    EXPECT_FALSE(engine::javaCallStaticBool(kSdk, "hasRewardAd", "(Ljava/lang/String;)Z", {1}));
    EXPECT_EQ("{}", engine::javaCallStaticString(kSdk, "me", "()V"));
    // The mismatch is found before the backend is reached, so nothing is recorded. A missing
    // method differs: that call is sent and counted.
    EXPECT_EQ(0u, backend->callCount());
}

TEST(JavaValueTest, TypesComparisonAndText) {
    EXPECT_EQ(JavaValue::Type::Int, JavaValue(3).type());
    EXPECT_EQ(JavaValue::Type::Bool, JavaValue(true).type());
    // A double literal is stored as a float, as there is no separate type for it.
    EXPECT_EQ(JavaValue::Type::Float, JavaValue(0.5).type());
    EXPECT_EQ(JavaValue::Type::String, JavaValue("x").type());
    // A null pointer still makes a value of the string type, so building an argument from one does
    // not change how it matches a descriptor.
    EXPECT_EQ(JavaValue::Type::String, JavaValue(static_cast<const char*>(nullptr)).type());
    // Values of different types are unequal even when C++ itself would compare them as equal,
    // since 1 and true need different descriptors.
    EXPECT_NE(JavaValue(1), JavaValue(true));
    EXPECT_NE(JavaValue(1), JavaValue(1.0f));
    EXPECT_EQ(JavaValue("a"), JavaValue(std::string("a")));
    EXPECT_EQ("3 true 0.5 \"x\"", JavaValue(3).toString() + " " + JavaValue(true).toString() + " " +
                                     JavaValue(0.5f).toString() + " " + JavaValue("x").toString());
}

TEST(JavaClassRegistry, KeepsEachPathOnceInOrder) {
    engine::registerJavaClass("org/qel/test/RegistryA");
    engine::registerJavaClass("org/qel/test/RegistryB");
    // The repeat must neither add a second entry nor move the first one behind RegistryB.
    engine::registerJavaClass("org/qel/test/RegistryA");
    engine::registerJavaClass("");
    const auto paths = engine::registeredJavaClasses();
    // Other code may have registered classes in this process, so the test searches for its own
    // paths and does not compare the whole list.
    auto a = std::find(paths.begin(), paths.end(), "org/qel/test/RegistryA");
    auto b = std::find(paths.begin(), paths.end(), "org/qel/test/RegistryB");
    ASSERT_NE(paths.end(), a);
    ASSERT_NE(paths.end(), b);
    EXPECT_LT(a, b);
    EXPECT_EQ(1, std::count(paths.begin(), paths.end(), "org/qel/test/RegistryA"));
    EXPECT_EQ(0, std::count(paths.begin(), paths.end(), ""));
}

TEST_F(JavaBridgeTest, BackendCanBeReplacedWhileOtherThreadsCall) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            // Four threads make 200 calls each, 800 in total, with a descriptor that fits so that
            // none is skipped.
            for (int i = 0; i < 200; ++i) engine::javaCallStaticVoid(kSdk, "pv", "(I)V", {i});
        });
    auto second = std::make_shared<RecordingJavaBackend>();
    // Alternates between two live backends and never installs null, which would make calls vanish
    // from both logs. The cast gives both branches the common base type that the setter takes.
    for (int i = 0; i < 50; ++i) engine::setJavaBackend(i % 2 ? std::shared_ptr<engine::JavaBackend>(second) : backend);
    // The logs are complete only once the callers have finished, so the counts are read after the
    // join.
    for (auto& t : threads) t.join();
    // A call must land in exactly one log, whichever backend it caught. The split varies from run
    // to run, so only the sum is checked.
    EXPECT_EQ(800u, backend->callCount() + second->callCount());
}

}  // namespace
