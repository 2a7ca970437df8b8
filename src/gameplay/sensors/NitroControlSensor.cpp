/*
 * Builds a sensor area with a road sign and, on the first vehicle contact, passes the nitro
 * setting to the run's events. The setting is read before the sign is made, because it also picks
 * the picture. A latch makes later contacts do nothing.
 */
#include "gameplay/sensors/NitroControlSensor.h"

#include <algorithm>

#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "vehicles/core/RunEvents.h"
#include "world/WorldHost.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr float kSignScale = 0.03f;
}  // namespace

NitroControlSensor* NitroControlSensor::create(const CCPoint& origin, const std::vector<CCPoint>& outline,
                                               PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                                               const std::string& where) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* sensor = new NitroControlSensor();
  sensor->init();
  sensor->autorelease();
  sensor->enableNitro = scene_json::boolean(readSensorSettings(params)["enableNitro"], false);
  sensor->world = physicsWorld->world;
  sensor->contentLayer = layer;
  if (!sensor->buildArea(origin, outline, 1.0f, where)) return nullptr;
  // Must follow buildArea, which refuses an outline with too few points; on an empty one these
  // iterators could not be dereferenced.
  const auto [lowest, highest] =
      std::minmax_element(outline.begin(), outline.end(), [](const CCPoint& a, const CCPoint& b) { return a.y < b.y; });
  sensor->addSign(highest->y - lowest->y);
  return sensor;
}

void NitroControlSensor::addSign(float height) {
  const char* image = getSignImage();
  QZSprite* made = QZSprite::create(image);
  if (!made) {
    CCLog("Nitro sensor: %s image missing, the area has no sign", image);
    return;
  }
  made->setAnchorPoint(CCPoint(0.5f, 0.0f));
  made->setScale(kSignScale);
  // The node sits on the outline's centroid, so a box 6 high has its bottom edge, and the sign's
  // foot, at -3.
  made->setPosition(CCPoint(0.0f, -height / 2.0f));
  addChild(made);
  sign = made;
}

void NitroControlSensor::onVehicleContact(b2Body* vehicleBody) {
  (void)vehicleBody;
  if (triggered) return;
  triggered = true;
  // Without a host or a run the switch is skipped, but the area still counts as triggered.
  if (RunEvents* run = contentLayer ? contentLayer->runEvents() : nullptr) run->refreshNitroMeter(enableNitro);
}
