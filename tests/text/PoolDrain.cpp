#include <gtest/gtest.h>

#include "engine/base/Ref.h"

// Objects made by the engine's factories wait in the pool of deferred releases; the frame loop
// drains it, and here every test's end does.
namespace {
class DrainAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::instance().drain(); }
};
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return true;
}();
}  // namespace
