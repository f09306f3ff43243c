// The call bridge to static methods of the application's Java classes, looked up by class path, method name and
// JNI signature, and the per-thread environment handle that the payment library needs.
#pragma once

#include "host/JavaValue.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace host {

// A thread's attachment to the Java side. Opaque: only its address is handed around.
struct JavaEnv;

// The only environment version the bridge hands out (JNI 1.4).
constexpr int kJniVersion1_4 = 0x00010004;

// A static method found by JavaBridge::getStaticMethodInfo. It keeps its own copy of the answer, so it stays
// callable when the method is later replaced or removed.
class JavaMethod {
public:
    using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    JavaMethod() = default;
    JavaMethod(std::string classPath, std::string name, std::string signature, Handler handler);

    bool valid() const { return static_cast<bool>(m_handler); }
    const std::string& classPath() const { return m_classPath; }
    const std::string& name() const { return m_name; }
    const std::string& signature() const { return m_signature; }

    // Calls the method. The arguments must match the signature's parameter count, else nothing is called and the
    // signature's zero value comes back (with a log line). The result is made to fit the signature's return type:
    // void for "V", a boolean for "Z", an int for "I", a string or null for a reference type.
    JavaValue call(const std::vector<JavaValue>& args = {}) const;

private:
    std::string m_classPath;
    std::string m_name;
    std::string m_signature;
    Handler m_handler;
};

class JavaBridge {
public:
    using Handler = JavaMethod::Handler;

    // The bridge the core calls through. Tests may use their own instance or reset this one with clear().
    static JavaBridge& shared();

    // Adds the static method, or replaces the one with the same class path, name and signature. A signature that
    // is not a well-formed method descriptor is refused with a log line. Returns whether the method was set.
    bool setMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                   Handler handler);
    // Removes one method; returns whether it was there.
    bool removeMethod(const std::string& classPath, const std::string& name, const std::string& signature);
    void clear();
    bool hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) const;
    // Every method currently answered, as (class path, name, signature), sorted.
    std::vector<std::tuple<std::string, std::string, std::string>> methods() const;

    // Looks up a static method. Returns false (and leaves `out` untouched) when it does not exist; the caller logs
    // and takes its fallback. Null names find nothing.
    bool getStaticMethodInfo(JavaMethod& out, const char* classPath, const char* name, const char* signature) const;

    // The environment of the calling thread: null when the thread is not attached or `version` is not JNI 1.4.
    static JavaEnv* getEnv(int version);
    // Attaches the calling thread (the desktop attaches its main thread at start); returns its environment.
    static JavaEnv* attachCurrentThread();
    static void detachCurrentThread();

    // Number of parameters of a JNI method descriptor such as "(Ljava/lang/String;I)V", or -1 when malformed.
    static int parameterCount(const std::string& signature);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex m_mutex;
    std::map<Key, Handler> m_methods;
};

// Attaches the calling thread for the lifetime of the object (detaching only when it attached).
class ScopedJavaThread {
public:
    ScopedJavaThread();
    ~ScopedJavaThread();
    ScopedJavaThread(const ScopedJavaThread&) = delete;
    ScopedJavaThread& operator=(const ScopedJavaThread&) = delete;

private:
    bool m_attached;
};

}  // namespace host
