// After the GL context was rebuilt the run layer asks the car once to redraw
// its mud; the sleigh keeps none and is never asked.
#include <gtest/gtest.h>

#include "gamelayer_support.h"

namespace {

using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;

class DirtCountingCar : public gamelayer_test::FakeCar {
 public:
  void restoreDirt() override { ++restores; }
  int restores = 0;
};

TEST_F(GameLayerTest, ARebuiltContextRedrawsTheMudOnceAndNeverTheSleighs) {
  struct Case {
    int vehicle;
    int expectedRestores;
  };
  for (const Case& c : {Case{1, 1}, Case{25, 1}, Case{33, 0}}) {
    DirtCountingCar dirty;
    dirty.vehicleIndex = c.vehicle;
    CountingGameLayer* run = CountingGameLayer::create(&dirty);
    ASSERT_NE(run, nullptr);
    run->retain();
    run->preFrameUpdate(1.0 / 60.0);
    EXPECT_EQ(dirty.restores, 0) << "nothing to redraw before a rebuild";
    run->restoreGLBuffers = true;
    run->preFrameUpdate(1.0 / 60.0);
    run->preFrameUpdate(1.0 / 60.0);
    EXPECT_EQ(dirty.restores, c.expectedRestores) << c.vehicle;
    EXPECT_FALSE(run->restoreGLBuffers);
    run->release();
  }
}

}  // namespace
