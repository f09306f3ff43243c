// Under the leak checker, keeps Mesa's software GL driver loaded until the process ends.
// The driver keeps a few allocations for its lifetime; once it is unloaded at exit the
// checker can no longer name them, so they can't be told apart from our own leaks.
// Loaded for good, they carry the driver's name and tests/lsan.supp names them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_KEEP_GL_DRIVER 1
#endif
#endif

#ifdef QV_KEEP_GL_DRIVER
#include <dlfcn.h>

namespace {

const bool g_kept = [] {
    const char* const drivers[] = {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"};
    for (const char* path : drivers) {
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return true;
    }
    return false;
}();

}  // namespace
#endif
