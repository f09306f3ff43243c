// The native start hook: what runs once the Java side has loaded the library. It creates the one
// application object, which the engine keeps as its application instance.
#pragma once

extern "C" {

// Logs one line under the tag "main" and constructs the application (only once per process); returns
// the engine's application instance.
void* qv_native_start();
// Destroys the application made by qv_native_start (the desktop program's exit).
void qv_native_stop();

}  // extern "C"
