/*
 * Starts a car's jump measurement at a sensor line and marks the stored record distance with a
 * post. The post is made hidden at creation, if there is a record, and the frame update places it
 * once after a delay. It hangs in the world's content node and not under this sensor, so the
 * destructor has to take it down itself.
 */
#include "gameplay/sensors/JumpDistanceSensor.h"

#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "foundation/RayCaster.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/StageInfo.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr float kSignScaleX = 0.014f;
constexpr float kSignScaleY = 10.0f;
constexpr GLubyte kSignOpacity = 130;
constexpr int kSignZ = -2;
constexpr int kCoinType = 2;

// The stage's jump record for the selected vehicle, in metres; 0 without one.
int storedJumpRecord() {
  // A stage index out of range, or an empty slot in the list, counts as no record, and then no
  // post is made.
  if (selectedStageIndex < 0 || selectedStageIndex >= static_cast<int>(stageInfoList.size())) return 0;
  const auto& record = stageInfoList[static_cast<std::size_t>(selectedStageIndex)];
  return record ? record->getVehicleJumpRecord(selectedCarIndex) : 0;
}
}  // namespace

JumpDistanceSensor* JumpDistanceSensor::create(const CCPoint& origin, const std::vector<CCPoint>& outline,
                                               PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                                               const std::string& where) {
  (void)params;
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* sensor = new JumpDistanceSensor();
  sensor->init();
  sensor->autorelease();
  sensor->world = physicsWorld->world;
  sensor->contentLayer = layer;
  if (!sensor->buildArea(origin, outline, 1.0f, where)) return nullptr;
  sensor->createRecordSign();
  return sensor;
}

JumpDistanceSensor::~JumpDistanceSensor() {
  if (!sign) return;
  // The post leaves with the next frames of the world node, not inside
  // whatever is taking this section down.
  if (auto* node = dynamic_cast<GameContentNode*>(sign->getParent()))
    node->queueRemoval(sign);
  else
    sign->removeFromParent();
  sign->release();
  sign = nullptr;
}

void JumpDistanceSensor::createRecordSign() {
  const int record = storedJumpRecord();
  if (record <= 0) return;
  recordDistance = static_cast<float>(record);
  QZSprite* made = QZSprite::create("record-sign");
  if (!made) {
    CCLog("Jump sensor: record-sign image missing, the record is not shown");
    return;
  }
  made->setScaleX(kSignScaleX);
  made->setScaleY(kSignScaleY);
  made->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // Stays hidden until placeRecordSign has found the ground height; until then it has no proper
  // position.
  made->setVisible(false);
  made->setOpacity(kSignOpacity);
  sign = made;
  // The post's parent is another node, so this reference keeps the pointer valid even if that node
  // drops it. The destructor releases it.
  sign->retain();
  if (contentLayer && contentLayer->worldContentNode()) contentLayer->worldContentNode()->addChild(sign, kSignZ);
}

void JumpDistanceSensor::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  timer += static_cast<float>(dt);
  // The flag clears even when there is no post, so this branch runs once.
  if (signPending && timer > kSignDelay) {
    placeRecordSign();
    signPending = false;
  }
}

void JumpDistanceSensor::placeRecordSign() {
  if (!sign) return;
  // Measured from the outline's centroid, where buildArea put this node: at x 120, a record of 50
  // puts the post at 170.
  const float x = getPositionX() + recordDistance;
  const float y = RayCaster::getInstance(world)->topSurfaceY(x, kCoinType);
  sign->setPosition(CCPoint(x, y));
  sign->setVisible(true);
}

void JumpDistanceSensor::onVehicleContact(b2Body* vehicleBody) {
  if (triggered) return;
  PlayerCar* car = carOf(vehicleBody);
  // Checked before the latch is set, so a contact with something other than a car does not use up
  // the line.
  if (!car) return;
  triggered = true;
  car->startJumpMeasure();
}
