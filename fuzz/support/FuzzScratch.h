// What several fuzz targets set up once per process: a private scratch folder (in /dev/shm where it
// can, removed at exit), logs silenced, the sample resources of scripts/make_sample_resources, and
// the offscreen GL view on the director.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace fuzzworld {

// The process's scratch folder, ending in '/'; made on the first call, with every log sink silenced.
const std::string& scratchFolder();
// The sample resources, made once under the scratch folder; "" when the script failed.
const std::string& sampleResources();
// Puts the process's one offscreen view on the director and installs the renderer; false (and no
// view) where no offscreen context can be made.
bool attachOffscreenView();
// The sample resources as the resource root, the offscreen view (where one can be made) and an empty
// 1334 x 750 scene running, stepped once; returns the scene.
engine::Scene* runSampleScene();

}  // namespace fuzzworld
