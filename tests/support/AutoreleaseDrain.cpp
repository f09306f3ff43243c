// Drains the engine's autorelease pool after every test, as the frame loop would,
// so objects a test created and never handed to a frame are released, not leaked.
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance().drain(); }
};

const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return true;
}();

}  // namespace
