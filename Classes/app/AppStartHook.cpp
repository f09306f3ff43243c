// The start hook and the Java side's native entry points.
#include "app/AppStartHook.h"

#include "engine/base/Application.h"
#include "host/NativeEntryPoints.h"
#include "host/PlatformLog.h"

#include "app/GameApplication.h"

namespace {
// Null before the first start and again after a stop.
GameApplication* g_app = nullptr;
}

extern "C" void* qv_native_start()
{
    host::platformLog(host::kLogDebug, "main", "native start: creating the application");
    if (!g_app) g_app = new GameApplication();
    return g_app;
}

extern "C" void qv_native_stop()
{
    // Deleting null does nothing, so a stop without a start has no effect; clearing the pointer
    // lets a later start build a new application.
    delete g_app;
    g_app = nullptr;
}

extern "C" void Java_com_tk_util_NbxNetWork_onNotify(host::JavaEnv*, void*)
{
    // A notice arriving before the application exists is dropped.
    if (GameApplication* app = GameApplication::getApp()) app->NetWorkNotify();
}

extern "C" void Java_com_tk_util_NbxHelper_onMessageSendNotify(host::JavaEnv*, void*) {}
