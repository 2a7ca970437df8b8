// The sleigh in a whole run: the world's camera takes the sleigh's zoom
// factor (0.81) and the content node shows the zoom times it.
#include <cmath>

#include "registered_stage_world.h"
#include "vehicles/special/PlayerCarSleigh.h"
#include "world/GameContentNode.h"

using namespace runworld_test;

namespace {

class SleighCameraWorld : public RegisteredStageWorld {};

TEST_F(SleighCameraWorld, TheCameraZoomsOutToTheSleighsFactor) {
  DrivingRun drive(0, PlayerCarSleigh::kIndex, harness->scene());
  GameContentLayer* layer = drive.layer;
  ASSERT_NE(layer, nullptr);
  auto* sleigh = dynamic_cast<PlayerCarSleigh*>(layer->car);
  ASSERT_NE(sleigh, nullptr) << "index 33 builds the sleigh, not the Jeep";
  for (int frame = 0; frame < 30; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness->driveFrame(frame);
  }
  EXPECT_FLOAT_EQ(layer->zoomScale, 0.81f);
  EXPECT_NEAR(layer->contentNode->getScale(), layer->shownZoom * 0.81f, 1e-3f);
  // The offset eases from 30 per reindeer towards 30.
  EXPECT_LT(sleigh->cameraOffsetX, 30.0f * static_cast<float>(sleigh->reindeer.size()) + 1e-3f);
  EXPECT_GE(sleigh->cameraOffsetX, 30.0f - 1e-3f);
}

}  // namespace
