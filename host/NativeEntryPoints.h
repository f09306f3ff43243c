// The native entry points that the Java side calls, with C linkage and the platform's native-method names.
// The application defines them; the desktop host calls them where the Java side would.
#pragma once

#include "host/JavaBridge.h"

extern "C" {

// Network break notice. Arrives on a Java thread; `caller` is the calling Java class and is not read.
void Java_com_tk_util_NbxNetWork_onNotify(host::JavaEnv* env, void* caller);
// Message-send notice.
void Java_com_tk_util_NbxHelper_onMessageSendNotify(host::JavaEnv* env, void* caller);

}  // extern "C"
