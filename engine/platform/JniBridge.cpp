/*
 * Carries out the bridge's static calls on a JVM. Loading stores the VM, fills a cache of global
 * class references and only then installs the backend. Each call gets its thread's environment,
 * opens a local reference frame, finds class and method, converts the arguments, invokes, clears
 * any exception and turns the answer into a plain C++ value before the frame closes. The VM
 * pointer is atomic and the class cache has a mutex, as calls may come from several threads; a
 * thread-local marker remembers which threads were attached here.
 */
#include "engine/platform/JniBridge.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/TextEncoding.h"

namespace engine {
namespace {

// Null before jniOnLoad and after jniOnUnload; jniEnv then returns null and calls fail without
// touching the JVM.
std::atomic<JavaVM*> g_vm{nullptr};

struct ClassCache {
    std::mutex mutex;
    // Keyed by slash-separated path. The references must be global because a local one is valid
    // only on its own thread and until its native call or frame ends.
    std::unordered_map<std::string, jclass> classes;  // global references
};

ClassCache& classCache() {
    static ClassCache* cache = new ClassCache();  // never destroyed: native threads may call late
    return *cache;
}

// FindClass wants slashes, so "org.qel.host.SdkBridge" becomes "org/qel/host/SdkBridge". Both
// spellings then share one cache entry.
std::string toSlashes(std::string path) {
    for (char& c : path)
        if (c == '.') c = '/';
    return path;
}

// Detaches, at thread exit, a thread that this file attached.
struct ThreadAttachment {
    // Stays null on threads that were already attached, so the destructor leaves those alone.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Local references made during one call are freed together when the frame closes.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        ok_ = env_->PushLocalFrame(capacity) == 0;
        if (!ok_) jniClearException(env_, "PushLocalFrame");
    }
    // Pops only a frame that was really pushed; otherwise an outer frame would be closed. Passing
    // null carries no reference out, so an answer must be converted before this runs.
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_ = false;
};

// Looks the method up and converts the arguments; `values` receives one jvalue per argument.
jmethodID prepareCall(JNIEnv* env, const std::string& classPath, const std::string& method,
                      const std::string& descriptor, const JavaArgs& args, jclass& cls,
                      std::vector<jvalue>& values) {
    cls = jniFindClass(env, classPath);
    if (!cls) {
        logTag("java", "class %s not found", classPath.c_str());
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), descriptor.c_str());
    // A failed lookup leaves an exception pending, and most JNI functions must not be called until
    // it is cleared.
    if (jniClearException(env) || !id) {
        logTag("java", "method %s.%s%s not found", classPath.c_str(), method.c_str(), descriptor.c_str());
        return nullptr;
    }
    // A jvalue is a union without a type tag, so each member written must fit the descriptor.
    // javaDescriptorMatches has checked that for calls made through javaCallStatic*.
    values.resize(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue& a = args[i];
        switch (a.type()) {
            case JavaValue::Type::Int: values[i].i = a.asInt(); break;
            case JavaValue::Type::Bool: values[i].z = a.asBool() ? JNI_TRUE : JNI_FALSE; break;
            case JavaValue::Type::Float: values[i].f = a.asFloat(); break;
            case JavaValue::Type::String:
                values[i].l = jniNewString(env, a.asString());
                // Giving up halfway leaks nothing: strings already made belong to the caller's
                // local frame.
                if (!values[i].l) return nullptr;
                break;
        }
    }
    return id;
}

// Holds no state of its own. Each override passes staticCall a failure value and a lambda that
// makes the JNI call and reads its result.
class JniJavaBackend : public JavaBackend {
public:
    bool callStaticVoid(const std::string& classPath, const std::string& method,
                        const std::string& descriptor, const JavaArgs& args) override {
        return staticCall(classPath, method, descriptor, args, 4, false,
                          [&](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) {
                              env->CallStaticVoidMethodA(cls, id, values);
                              return !threw(env, classPath, method);
                          });
    }

    std::optional<bool> callStaticBool(const std::string& classPath, const std::string& method,
                                       const std::string& descriptor, const JavaArgs& args) override {
        return staticCall(classPath, method, descriptor, args, 4, std::optional<bool>(),
                          [&](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) -> std::optional<bool> {
                              const jboolean answer = env->CallStaticBooleanMethodA(cls, id, values);
                              // The returned value means nothing after an exception, so this check
                              // comes before the answer is used.
                              if (threw(env, classPath, method)) return std::nullopt;
                              return answer == JNI_TRUE;
                          });
    }

    std::optional<std::string> callStaticString(const std::string& classPath, const std::string& method,
                                                const std::string& descriptor,
                                                const JavaArgs& args) override {
        return staticCall(
            classPath, method, descriptor, args, 6, std::optional<std::string>(),
            [&](JNIEnv* env, jclass cls, jmethodID id, const jvalue* values) -> std::optional<std::string> {
                jobject answer = env->CallStaticObjectMethodA(cls, id, values);
                if (threw(env, classPath, method) || !answer) return std::nullopt;
                jclass stringClass = env->FindClass("java/lang/String");
                if (jniClearException(env) || !stringClass) return std::nullopt;
                // The descriptor check accepts any object or array result, so the cast to jstring
                // below is valid only once the object itself proves to be a String.
                if (!env->IsInstanceOf(answer, stringClass)) {
                    logTag("java", "%s.%s answered something that is not a String", classPath.c_str(),
                           method.c_str());
                    return std::nullopt;
                }
                return jniToUtf8(env, static_cast<jstring>(answer));
            });
    }

private:
    // One static call: the thread's environment, a local frame for the arguments and `extraLocals`
    // more references (freed when the call returns), the method looked up and the arguments
    // converted; then call(env, cls, id, values) inside the frame. `failed` when anything before
    // the call fails.
    template <class Result, class Call>
    static Result staticCall(const std::string& classPath, const std::string& method,
                             const std::string& descriptor, const JavaArgs& args, jint extraLocals, Result failed,
                             Call call) {
        JNIEnv* env = jniEnv();
        if (!env) return failed;
        // Opened before prepareCall, whose strings and class lookup create local references. Two
        // arguments and 4 extra locals ask for room for 6. Without a frame, references would pile
        // up on an attached native thread until it detaches.
        LocalFrame frame(env, static_cast<jint>(args.size()) + extraLocals);
        if (!frame.ok()) return failed;
        jclass cls = nullptr;
        std::vector<jvalue> values;
        jmethodID id = prepareCall(env, classPath, method, descriptor, args, cls, values);
        if (!id) return failed;
        return call(env, cls, id, values.data());
    }

    // Must run straight after the Java call, before other JNI functions. Unlike jniClearException,
    // it logs which method failed.
    static bool threw(JNIEnv* env, const std::string& classPath, const std::string& method) {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        logTag("java", "%s.%s threw; the call counts as failed", classPath.c_str(), method.c_str());
        return true;
    }
};

// Resolves one class into the cache. Must run on a thread whose class loader sees the class (the
// loading thread for application classes).
jclass resolveClass(JNIEnv* env, const std::string& path) {
    jclass local = env->FindClass(path.c_str());
    if (jniClearException(env) || !local) return nullptr;
    jclass global = static_cast<jclass>(env->NewGlobalRef(local));
    // Freed at once because jniOnLoad resolves its classes in a loop without a LocalFrame. The
    // global reference now belongs to the caller.
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

// With a null context the exception is cleared silently, for callers that log a message of their
// own or need none.
bool jniClearException(JNIEnv* env, const char* context) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    if (context) logTag("java", "Java exception cleared after %s", context);
    return true;
}

jint jniOnLoad(JavaVM* vm) {
    g_vm.store(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        logTag("java", "JNI_OnLoad without an environment");
        // The version is returned even here, but no backend is installed by this path.
        return JNI_VERSION_1_6;
    }
    ClassCache& cache = classCache();
    for (const std::string& registered : registeredJavaClasses()) {
        const std::string path = toSlashes(registered);
        std::lock_guard<std::mutex> lock(cache.mutex);
        // Skips a class already resolved, such as one registered in both dotted and slashed form.
        if (cache.classes.count(path)) continue;
        jclass cls = resolveClass(env, path);
        if (cls) {
            cache.classes[path] = cls;
        } else {
            // A miss is not cached, so a later call still tries the lookup by name.
            logTag("java", "registered class %s not found at load", path.c_str());
        }
    }
    // Installed last, so calls reach the JNI backend only after the registered classes have been
    // tried.
    setJavaBackend(std::make_shared<JniJavaBackend>());
    return JNI_VERSION_1_6;
}

void jniOnUnload() {
    // Goes first, so that calls fetching the backend from here on find none while the references
    // are deleted.
    setJavaBackend(nullptr);
    JavaVM* vm = g_vm.load();
    JNIEnv* env = nullptr;
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && env) {
        ClassCache& cache = classCache();
        std::lock_guard<std::mutex> lock(cache.mutex);
        for (auto& entry : cache.classes) env->DeleteGlobalRef(entry.second);
        cache.classes.clear();
    }
    g_vm.store(nullptr);
}

JavaVM* jniJavaVM() { return g_vm.load(); }

// GetEnv succeeds on a thread the JVM already knows, so attaching happens only on the detached
// result; another error gives null. Once attached, later calls on the thread take the first
// return.
JNIEnv* jniEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
        logTag("java", "could not attach a thread to the JVM");
        return nullptr;
    }
    // Arms the destructor that detaches this thread when it ends.
    t_attachment.vm = vm;
    return env;
}

jclass jniFindClass(JNIEnv* env, const std::string& classPath) {
    if (!env || classPath.empty()) return nullptr;
    const std::string path = toSlashes(classPath);
    ClassCache& cache = classCache();
    {
        // Held only for the map search, so two threads may both miss and resolve the same path;
        // the emplace below settles which reference stays.
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.classes.find(path);
        if (it != cache.classes.end()) return it->second;
    }
    // Not resolved at load: the lookup by name sees the application's classes on JVM threads.
    jclass cls = resolveClass(env, path);
    if (!cls) return nullptr;
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto inserted = cache.classes.emplace(path, cls);
    // The loser's extra global reference is released, and both threads return the stored one.
    if (!inserted.second) env->DeleteGlobalRef(cls);  // another thread got there first
    return inserted.first->second;
}

std::string jniToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    // Counts UTF-16 units, not characters or bytes: "é" is one unit here and two bytes in UTF-8.
    // An empty string returns early.
    const jsize length = env->GetStringLength(text);
    if (jniClearException(env, "GetStringLength") || length <= 0) return {};
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies into our own buffer, so no Java string memory has to be released afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (jniClearException(env, "GetStringRegion")) return {};
    return utf16ToUtf8(units);
}

jfloatArray jniNewFloatArray(JNIEnv* env, const std::vector<float>& values) {
    // The size must fit jsize, a signed 32-bit count, before it is narrowed.
    if (!env || values.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    const jsize count = static_cast<jsize>(values.size());
    jfloatArray out = env->NewFloatArray(count);
    if (!out) {
        jniClearException(env, "NewFloatArray");
        return nullptr;
    }
    // An empty vector still yields a valid array of length 0; there is just nothing to copy.
    if (count > 0) env->SetFloatArrayRegion(out, 0, count, values.data());
    return out;
}

jstring jniNewString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    const std::u16string units = utf8ToUtf16(utf8);
    // The limit applies to the converted length, which can be smaller than the UTF-8 byte count.
    if (units.size() > static_cast<size_t>(INT32_MAX)) {
        logTag("java", "text of %zu UTF-16 units is too long for a Java string", units.size());
        return nullptr;
    }
    // Takes an explicit length, so a zero character inside the text does not cut it short.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (jniClearException(env, "NewString")) return nullptr;
    return s;
}

}  // namespace engine
