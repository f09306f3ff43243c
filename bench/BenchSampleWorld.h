// What the benchmarks that run lobby or battle screens share: one temporary folder for the run, the
// sample resources made in it once, and the client reading and writing there.
#pragma once

#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"

#include <cstdlib>
#include <string>

namespace benchworld {

// The run's folder; lives as long as the program.
inline testsupport::TempDir& folder()
{
    static testsupport::TempDir* dir = new testsupport::TempDir();
    return *dir;
}

// Makes the sample resources on the first call (aborts when that fails), then points the writable
// path and the resource root into the run's folder.
inline void useSampleResources()
{
    static bool made = false;
    if (!made) {
        made = true;
        const std::string make = std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources " +
                                 folder().file("res") + " > /dev/null";
        if (std::system(make.c_str()) != 0) std::abort();
    }
    testsupport::useVersionedWritablePath(folder().path());
    engine::FileUtils::getInstance()->setResourceRoot(folder().file("res"));
}

}  // namespace benchworld
