#pragma once
// Calls from the game into static Java methods of the host, by class path, method name and JNI
// descriptor, for example
//
//     javaCallStaticVoid("org/qel/host/HostActivity", "getData", "(IZFII)V", {3, true, 0.5f, 0, 12});
//     bool ready = javaCallStaticBool(sdkClass, "hasRewardAd", "(Ljava/lang/String;)Z", {"rewards"});
//     std::string me = javaCallStaticString(sdkClass, "me", "()Ljava/lang/String;");
//
// The method is looked up at every call. A call that cannot be made (no backend installed, class or
// method not found, the Java method threw, arguments that do not match the descriptor) is skipped:
// a boolean answer is then false and a text answer "{}", and a null text answer is "{}" too.
//
// This header holds no JNI types. The backend that really talks to a JVM lives in
// engine/platform/Jni*.{h,cpp} (built into engine_jni only); C++ tests install a
// RecordingJavaBackend instead, or none at all.
//
// Argument types are those of the descriptor: I (int), Z (boolean), F (float) and
// Ljava/lang/String; (text, UTF-8 here, converted exactly to Java's UTF-16). Results: V, Z, and
// any object type for text answers (an answer that is not a String counts as failed).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class JavaValue {
public:
    enum class Type { Int, Bool, Float, String };

    JavaValue(int v) : type_(Type::Int), i_(v) {}                    // NOLINT: implicit by design
    JavaValue(bool v) : type_(Type::Bool), b_(v) {}                  // NOLINT
    JavaValue(float v) : type_(Type::Float), f_(v) {}                // NOLINT
    JavaValue(double v) : type_(Type::Float), f_(static_cast<float>(v)) {}  // NOLINT
    JavaValue(const char* v) : type_(Type::String), s_(v ? v : "") {}       // NOLINT
    JavaValue(std::string v) : type_(Type::String), s_(std::move(v)) {}     // NOLINT

    Type type() const { return type_; }
    int asInt() const { return i_; }
    bool asBool() const { return b_; }
    float asFloat() const { return f_; }
    const std::string& asString() const { return s_; }

    // The descriptor letter(s) of this value's Java type: "I", "Z", "F" or "Ljava/lang/String;".
    const char* descriptor() const;
    // For test messages: 3, true, 0.5, "text".
    std::string toString() const;

    bool operator==(const JavaValue& o) const;
    bool operator!=(const JavaValue& o) const { return !(*this == o); }

private:
    Type type_;
    int i_ = 0;
    bool b_ = false;
    float f_ = 0.0f;
    std::string s_;
};

using JavaArgs = std::vector<JavaValue>;

// What a call expects back.
enum class JavaResult { Void, Bool, String };

// True when `descriptor` is "(args)result" with argument types matching `args` one by one and a
// result of the expected kind (V; Z; an object type "L...;" or array for String).
bool javaDescriptorMatches(const std::string& descriptor, const JavaArgs& args, JavaResult result);

// The thing that performs the calls. Each function reports whether the call was made; the free
// functions below turn a failure into the default answer.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;
    virtual bool callStaticVoid(const std::string& classPath, const std::string& method,
                                const std::string& descriptor, const JavaArgs& args) = 0;
    // The Java answer, or nothing when the call failed.
    virtual std::optional<bool> callStaticBool(const std::string& classPath, const std::string& method,
                                               const std::string& descriptor, const JavaArgs& args) = 0;
    // The Java answer, or nothing when the call failed or Java answered null.
    virtual std::optional<std::string> callStaticString(const std::string& classPath,
                                                        const std::string& method,
                                                        const std::string& descriptor,
                                                        const JavaArgs& args) = 0;
};

// Installs the backend every call goes through (null: none, every call is skipped) and returns the
// previous one. Safe to call from any thread; a call in progress keeps the backend it started with.
std::shared_ptr<JavaBackend> setJavaBackend(std::shared_ptr<JavaBackend> backend);
std::shared_ptr<JavaBackend> getJavaBackend();

// The text answer used when a call fails or Java answers null.
inline constexpr const char* kJavaNoAnswer = "{}";

// These return false when the call was skipped (void), false (bool) or "{}" (text).
bool javaCallStaticVoid(const std::string& classPath, const std::string& method,
                        const std::string& descriptor, const JavaArgs& args = {});
bool javaCallStaticBool(const std::string& classPath, const std::string& method,
                        const std::string& descriptor, const JavaArgs& args = {});
std::string javaCallStaticString(const std::string& classPath, const std::string& method,
                                 const std::string& descriptor, const JavaArgs& args = {});

// Classes the game calls into. A thread started by native code can only find the application's
// classes through references taken while the library loads, so every class path the game uses is
// registered here (at static initialisation or in the library's load hook, before the JNI layer
// starts) and the JNI layer resolves them all when the library is loaded. Paths use slashes
// ("org/qel/host/SdkBridge"); registering a path twice keeps one entry. A class that is not
// registered is looked up by name at its call, which works on threads the JVM started.
void registerJavaClass(const std::string& classPath);
std::vector<std::string> registeredJavaClasses();

// A backend for tests: records every call in order and answers from per-method settings.
// Thread-safe, so calls from several threads can be recorded.
class RecordingJavaBackend : public JavaBackend {
public:
    struct Call {
        JavaResult kind;
        std::string classPath;
        std::string method;
        std::string descriptor;
        JavaArgs args;
    };

    // Answers by method name. Methods without a setting answer false (bool) and null (text, which
    // the caller sees as "{}"); void calls succeed.
    void setBoolAnswer(const std::string& method, bool answer);
    void setStringAnswer(const std::string& method, std::optional<std::string> answer);
    // The lookup of this method fails: the call is recorded but reported as not made.
    void setMissing(const std::string& method);
    void clearAnswers();

    std::vector<Call> calls() const;
    // The recorded calls of one method, in order.
    std::vector<Call> callsTo(const std::string& method) const;
    size_t callCount() const;
    void clearCalls();

    bool callStaticVoid(const std::string& classPath, const std::string& method,
                        const std::string& descriptor, const JavaArgs& args) override;
    std::optional<bool> callStaticBool(const std::string& classPath, const std::string& method,
                                       const std::string& descriptor, const JavaArgs& args) override;
    std::optional<std::string> callStaticString(const std::string& classPath, const std::string& method,
                                                const std::string& descriptor,
                                                const JavaArgs& args) override;

private:
    bool record(JavaResult kind, const std::string& classPath, const std::string& method,
                const std::string& descriptor, const JavaArgs& args);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::unordered_map<std::string, bool> boolAnswers_;
    std::unordered_map<std::string, std::optional<std::string>> stringAnswers_;
    std::unordered_map<std::string, bool> missing_;
};

}  // namespace engine
