// Application version and writable folder for tests of versioned files.
#include "support/VersionedWritablePath.h"

#include "engine/platform/FileUtils.h"
#include "host/JavaBridge.h"
#include "host/JavaMethods.h"

#include <vector>

namespace testsupport {

void useVersionedWritablePath(const std::string& writable)
{
    // Answers left by an earlier test go first, so only the version set below is reported.
    host::JavaBridge::shared().clear();
    host::JavaBridge::shared().setMethod(
        host::kClassNbxHelper, "getApkVersion", host::kSigString,
        [](const std::vector<host::JavaValue>&) { return host::JavaValue::string("1203"); });
    // The version answer is in place before the new instance is made, so any lookup it does from
    // its creation on gets "1203".
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(writable);
}

void dropVersionedWritablePath()
{
    // Set-up order reversed: the finder goes before the answers it was made under.
    engine::FileUtils::destroyInstance();
    host::JavaBridge::shared().clear();
}

}  // namespace testsupport
