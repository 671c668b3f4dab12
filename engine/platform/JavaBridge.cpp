/*
 * Routes static Java calls to the installed backend after checking the arguments against the JNI
 * descriptor. A call is checked first, then takes its own reference to the backend from a
 * mutex-guarded slot and runs without holding that lock. A mismatch, an empty slot or a failed
 * call ends in the default answer. A second guarded list collects class paths that the JNI layer
 * resolves at load, so registration has to come before that. The recording backend needs no JVM:
 * it stores calls and answers from settings made beforehand.
 */
#include "engine/platform/JavaBridge.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Holds the installed backend, null until one is set. The mutex guards the pointer alone, not the
// calls made through it.
struct BackendSlot {
    std::mutex mutex;
    std::shared_ptr<JavaBackend> backend;
};

BackendSlot& backendSlot() {
    static BackendSlot* slot = new BackendSlot();  // never destroyed: calls may come during exit
    return *slot;
}

struct ClassRegistry {
    std::mutex mutex;
    std::vector<std::string> paths;
};

// Built on first use, so registerJavaClass can run from static initialisers of other source files,
// whatever their order.
ClassRegistry& classRegistry() {
    static ClassRegistry* registry = new ClassRegistry();
    return *registry;
}

// Reads one field type at `pos` (advancing it) and returns its descriptor text, or an empty string
// when the descriptor is malformed there.
std::string readFieldType(const std::string& d, size_t& pos) {
    const size_t start = pos;
    while (pos < d.size() && d[pos] == '[') ++pos;
    if (pos >= d.size()) return {};
    const char c = d[pos];
    if (c == 'L') {
        // An object type runs to its ';'. A missing ';' or an empty name, as in "L;", is
        // malformed.
        const size_t end = d.find(';', pos);
        if (end == std::string::npos || end == pos + 1) return {};
        pos = end + 1;
    } else if (std::string("BCDFIJSZ").find(c) != std::string::npos) {
        ++pos;
    } else {
        // Also reached for 'V', so void is refused as an argument and as an array element.
        return {};
    }
    // The array marks are part of the result: for "([IF)V" with pos 1 this returns "[I" and leaves
    // pos at 3, on the 'F'.
    return d.substr(start, pos - start);
}

// Returns false so that a boolean caller can log and give up in one return statement.
bool skipCall(const char* what, const std::string& classPath, const std::string& method,
              const std::string& descriptor) {
    logTag("java", "%s %s.%s%s skipped", what, classPath.c_str(), method.c_str(), descriptor.c_str());
    return false;
}

}  // namespace

const char* JavaValue::descriptor() const {
    switch (type_) {
        case Type::Int: return "I";
        case Type::Bool: return "Z";
        case Type::Float: return "F";
        case Type::String: return "Ljava/lang/String;";
    }
    return "";
}

std::string JavaValue::toString() const {
    switch (type_) {
        case Type::Int: return std::to_string(i_);
        case Type::Bool: return b_ ? "true" : "false";
        case Type::Float: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f_));
            return buf;
        }
        case Type::String: return "\"" + s_ + "\"";
    }
    return {};
}

// Types must agree before values are compared, so JavaValue(1) differs from both JavaValue(true)
// and JavaValue(1.0f). Floats compare exactly, and a NaN is unequal to itself.
bool JavaValue::operator==(const JavaValue& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Int: return i_ == o.i_;
        case Type::Bool: return b_ == o.b_;
        case Type::Float: return f_ == o.f_;
        case Type::String: return s_ == o.s_;
    }
    return false;
}

// Walks the descriptor once, left to right. For "(IZ)V" with {3, true}, pos goes 1, 2, 3 while
// index reaches 2; pos then steps over the ')' to 4, where the result must be exactly "V".
bool javaDescriptorMatches(const std::string& descriptor, const JavaArgs& args, JavaResult result) {
    if (descriptor.empty() || descriptor[0] != '(') return false;
    size_t pos = 1;
    size_t index = 0;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        const std::string type = readFieldType(descriptor, pos);
        // The index test has to precede args[index], since the descriptor may name more types than
        // there are arguments.
        if (type.empty() || index >= args.size() || type != args[index].descriptor()) return false;
        ++index;
    }
    if (pos >= descriptor.size() || index != args.size()) return false;
    ++pos;  // ')'
    // Comparing the whole remainder also refuses trailing text, as in "()VV", and a missing
    // result.
    if (result == JavaResult::Void) return descriptor.compare(pos, std::string::npos, "V") == 0;
    if (result == JavaResult::Bool) return descriptor.compare(pos, std::string::npos, "Z") == 0;
    const std::string type = readFieldType(descriptor, pos);
    // Primitives parse as well, hence the test of the first character; pos must be at the end so
    // that nothing follows the type.
    return !type.empty() && pos == descriptor.size() && (type[0] == 'L' || type[0] == '[');
}

std::shared_ptr<JavaBackend> setJavaBackend(std::shared_ptr<JavaBackend> backend) {
    BackendSlot& slot = backendSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // After the swap the parameter holds the previous backend. Handing it to the caller means it
    // is not destroyed while the slot is locked.
    std::swap(slot.backend, backend);
    return backend;
}

std::shared_ptr<JavaBackend> getJavaBackend() {
    BackendSlot& slot = backendSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.backend;
}

bool javaCallStaticVoid(const std::string& classPath, const std::string& method,
                        const std::string& descriptor, const JavaArgs& args) {
    // Checked before the backend is fetched, so a mismatch is logged even when none is installed.
    if (!javaDescriptorMatches(descriptor, args, JavaResult::Void))
        return skipCall("arguments do not match:", classPath, method, descriptor);
    std::shared_ptr<JavaBackend> backend = getJavaBackend();
    return backend && backend->callStaticVoid(classPath, method, descriptor, args);
}

bool javaCallStaticBool(const std::string& classPath, const std::string& method,
                        const std::string& descriptor, const JavaArgs& args) {
    if (!javaDescriptorMatches(descriptor, args, JavaResult::Bool))
        return skipCall("arguments do not match:", classPath, method, descriptor);
    std::shared_ptr<JavaBackend> backend = getJavaBackend();
    if (!backend) return false;
    return backend->callStaticBool(classPath, method, descriptor, args).value_or(false);
}

std::string javaCallStaticString(const std::string& classPath, const std::string& method,
                                 const std::string& descriptor, const JavaArgs& args) {
    if (!javaDescriptorMatches(descriptor, args, JavaResult::String)) {
        skipCall("arguments do not match:", classPath, method, descriptor);
        return kJavaNoAnswer;
    }
    std::shared_ptr<JavaBackend> backend = getJavaBackend();
    if (!backend) return kJavaNoAnswer;
    // Covers a failed call and a null answer alike; an empty Java string still comes back empty.
    return backend->callStaticString(classPath, method, descriptor, args).value_or(kJavaNoAnswer);
}

void registerJavaClass(const std::string& classPath) {
    if (classPath.empty()) return;
    ClassRegistry& r = classRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Paths are compared as written, so the dotted and slashed forms of one class make two entries
    // here; jniOnLoad folds them into one.
    if (std::find(r.paths.begin(), r.paths.end(), classPath) == r.paths.end()) r.paths.push_back(classPath);
}

std::vector<std::string> registeredJavaClasses() {
    ClassRegistry& r = classRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.paths;
}

// ---- RecordingJavaBackend ----

void RecordingJavaBackend::setBoolAnswer(const std::string& method, bool answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keyed by method name alone, so methods of the same name in different classes share one
    // answer.
    boolAnswers_[method] = answer;
}

void RecordingJavaBackend::setStringAnswer(const std::string& method, std::optional<std::string> answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    stringAnswers_[method] = std::move(answer);
}

void RecordingJavaBackend::setMissing(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the key's presence counts, so clearAnswers is the way to undo this.
    missing_[method] = true;
}

void RecordingJavaBackend::clearAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    boolAnswers_.clear();
    stringAnswers_.clear();
    missing_.clear();
}

std::vector<RecordingJavaBackend::Call> RecordingJavaBackend::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<RecordingJavaBackend::Call> RecordingJavaBackend::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

size_t RecordingJavaBackend::callCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

void RecordingJavaBackend::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

// The caller must already hold mutex_, which one thread cannot lock twice. The call is stored
// before the missing check, so it appears in calls() either way.
bool RecordingJavaBackend::record(JavaResult kind, const std::string& classPath, const std::string& method,
                                  const std::string& descriptor, const JavaArgs& args) {
    calls_.push_back(Call{kind, classPath, method, descriptor, args});
    return missing_.count(method) == 0;
}

bool RecordingJavaBackend::callStaticVoid(const std::string& classPath, const std::string& method,
                                          const std::string& descriptor, const JavaArgs& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    return record(JavaResult::Void, classPath, method, descriptor, args);
}

std::optional<bool> RecordingJavaBackend::callStaticBool(const std::string& classPath,
                                                         const std::string& method,
                                                         const std::string& descriptor,
                                                         const JavaArgs& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!record(JavaResult::Bool, classPath, method, descriptor, args)) return std::nullopt;
    auto it = boolAnswers_.find(method);
    return it == boolAnswers_.end() ? false : it->second;
}

std::optional<std::string> RecordingJavaBackend::callStaticString(const std::string& classPath,
                                                                  const std::string& method,
                                                                  const std::string& descriptor,
                                                                  const JavaArgs& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!record(JavaResult::String, classPath, method, descriptor, args)) return std::nullopt;
    auto it = stringAnswers_.find(method);
    // An unset method and one set to nullopt both give nullopt, which javaCallStaticString turns
    // into kJavaNoAnswer.
    return it == stringAnswers_.end() ? std::nullopt : it->second;
}

}  // namespace engine
