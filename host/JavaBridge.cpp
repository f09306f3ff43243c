/*
 * Answers static Java calls from a table of handlers keyed by class path, name and signature. A
 * caller looks a method up with getStaticMethodInfo, which copies the handler into a JavaMethod,
 * then runs it with call, which checks the argument count and fits the result to the return type.
 * parameterCount parses the descriptor for both setMethod's check and call's count. m_mutex guards
 * the table, while attachment is a per-thread flag that needs no lock.
 */
#include "host/JavaBridge.h"

#include "engine/Log.h"

namespace host {

struct JavaEnv {
    bool attached = false;
};

namespace {

// Each thread has its own instance, so a pointer to it must not be used after that thread ends.
thread_local JavaEnv t_env;

// Length of one field descriptor starting at `pos`, or 0 when malformed.
size_t fieldLength(const std::string& s, size_t pos)
{
    // Array brackets count towards the length: "[I" gives 2. A lone "[" has no element type and
    // gives 0, as does 'V', which is no field type.
    size_t start = pos;
    while (pos < s.size() && s[pos] == '[') ++pos;
    if (pos >= s.size()) return 0;
    switch (s[pos]) {
    case 'B':
    case 'C':
    case 'D':
    case 'F':
    case 'I':
    case 'J':
    case 'S':
    case 'Z':
        return pos + 1 - start;
    case 'L': {
        size_t end = s.find(';', pos);
        if (end == std::string::npos || end == pos + 1) return 0;
        return end + 1 - start;
    }
    default:
        return 0;
    }
}

// The return descriptor of a well-formed signature ("V", "Z", "I", "Ljava/lang/String;", ...).
std::string returnType(const std::string& signature)
{
    size_t close = signature.find(')');
    return close == std::string::npos ? std::string() : signature.substr(close + 1);
}

// Types are not converted: an int answered for "Z" becomes false whatever its value. A void value
// becomes false, 0 or null here, which is how call builds its result when no handler ran.
JavaValue fitToReturnType(const std::string& type, const JavaValue& value)
{
    if (type == "V") return JavaValue();
    if (type == "Z") return JavaValue::boolean(value.asBoolean());
    if (type == "I") return JavaValue::integer(value.asInteger());
    if (!type.empty() && (type[0] == 'L' || type[0] == '['))
        return value.isNonNullString() ? value : JavaValue::nullString();
    // Other primitive returns are not used by the core; pass the value through.
    return value;
}

}  // namespace

JavaMethod::JavaMethod(std::string classPath, std::string name, std::string signature, Handler handler)
    : m_classPath(std::move(classPath)), m_name(std::move(name)), m_signature(std::move(signature)),
      m_handler(std::move(handler))
{
}

JavaValue JavaMethod::call(const std::vector<JavaValue>& args) const
{
    std::string type = returnType(m_signature);
    if (!m_handler) return fitToReturnType(type, JavaValue());
    int expected = JavaBridge::parameterCount(m_signature);
    // A malformed signature counts as -1, which no argument list can match, so its handler is not
    // run.
    if (expected != static_cast<int>(args.size())) {
        engine::log("JavaBridge: %s.%s%s called with %zu arguments", m_classPath.c_str(), m_name.c_str(),
                    m_signature.c_str(), args.size());
        return fitToReturnType(type, JavaValue());
    }
    return fitToReturnType(type, m_handler(args));
}

JavaBridge& JavaBridge::shared()
{
    static JavaBridge bridge;
    return bridge;
}

bool JavaBridge::setMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                           Handler handler)
{
    // Refusing an empty handler keeps every table entry callable, so a successful lookup yields a
    // valid JavaMethod.
    if (classPath.empty() || name.empty() || parameterCount(signature) < 0 || !handler) {
        engine::log("JavaBridge: refused method %s.%s%s", classPath.c_str(), name.c_str(), signature.c_str());
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods[Key(classPath, name, signature)] = std::move(handler);
    return true;
}

bool JavaBridge::removeMethod(const std::string& classPath, const std::string& name, const std::string& signature)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods.erase(Key(classPath, name, signature)) > 0;
}

void JavaBridge::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_methods.clear();
}

bool JavaBridge::hasMethod(const std::string& classPath, const std::string& name, const std::string& signature) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_methods.count(Key(classPath, name, signature)) > 0;
}

std::vector<std::tuple<std::string, std::string, std::string>> JavaBridge::methods() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Key> keys;
    keys.reserve(m_methods.size());
    for (const auto& entry : m_methods) keys.push_back(entry.first);
    return keys;
}

bool JavaBridge::getStaticMethodInfo(JavaMethod& out, const char* classPath, const char* name,
                                     const char* signature) const
{
    // Checked before Key is built, since making a std::string from a null pointer is undefined.
    if (!classPath || !name || !signature) return false;
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_methods.find(Key(classPath, name, signature));
        if (it == m_methods.end()) return false;
        handler = it->second;
    }
    // The answer runs outside the lock, so a method may itself reach the bridge.
    out = JavaMethod(classPath, name, signature, std::move(handler));
    return true;
}

JavaEnv* JavaBridge::getEnv(int version)
{
    if (version != kJniVersion1_4 || !t_env.attached) return nullptr;
    return &t_env;
}

// Attaching sets a flag, not a count: one detach undoes any number of attaches.
JavaEnv* JavaBridge::attachCurrentThread()
{
    t_env.attached = true;
    return &t_env;
}

void JavaBridge::detachCurrentThread()
{
    t_env.attached = false;
}

int JavaBridge::parameterCount(const std::string& signature)
{
    if (signature.size() < 3 || signature[0] != '(') return -1;
    size_t pos = 1;
    int count = 0;
    // "(Ljava/lang/String;I)V" moves pos from 1 by 18 to 19, then by 1 to 20, where ')' ends the
    // loop with count 2.
    while (pos < signature.size() && signature[pos] != ')') {
        size_t len = fieldLength(signature, pos);
        if (len == 0) return -1;
        pos += len;
        ++count;
    }
    if (pos >= signature.size()) return -1;
    std::string ret = signature.substr(pos + 1);
    if (ret == "V") return count;
    // The return part must be exactly one descriptor: in "()II" fieldLength gives 1 for a text of
    // length 2, so the result is -1.
    return !ret.empty() && fieldLength(ret, 0) == ret.size() ? count : -1;
}

// Scopes can nest, because an inner one finds the thread attached and leaves it so. Destroy the
// object on the thread that made it, as detaching acts on the calling thread.
ScopedJavaThread::ScopedJavaThread() : m_attached(JavaBridge::getEnv(kJniVersion1_4) == nullptr)
{
    if (m_attached) JavaBridge::attachCurrentThread();
}

ScopedJavaThread::~ScopedJavaThread()
{
    if (m_attached) JavaBridge::detachCurrentThread();
}

}  // namespace host
