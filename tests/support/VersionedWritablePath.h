// The application version and writable folder that versioned files (data bases, version and
// update-time files) are found by, pointed at a test's temporary folder.
#pragma once

#include <string>

namespace testsupport {

// Has the Java side report application version "1203" and installs a fresh file finder writing below
// `writable`, so versioned files go to <writable>/1203/data/ (not created here).
void useVersionedWritablePath(const std::string& writable);
// Undoes it: a fresh file finder, a cleared Java side.
void dropVersionedWritablePath();

}  // namespace testsupport
