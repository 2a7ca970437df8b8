/*
 * Builds a static sensor area stretched in height and, on the first vehicle contact, hands its
 * stored zoom setting to the world host. The settings are read before the area is built because
 * the stretch factor shapes the body, and a latch makes later contacts do nothing.
 */
#include "gameplay/sensors/CameraControlSensor.h"

#include "foundation/PhysicsWorld.h"
#include "world/WorldHost.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

CameraControlSensor* CameraControlSensor::create(const CCPoint& origin, const std::vector<CCPoint>& outline,
                                                 PhysicsWorld* physicsWorld, WorldHost* layer,
                                                 const std::string& params, const std::string& where) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* sensor = new CameraControlSensor();
  sensor->init();
  sensor->autorelease();
  const Json::Value settings = readSensorSettings(params);
  sensor->wideZoomArea = scene_json::boolean(settings["wideZoomArea"], false);
  // With a yScale of 10, an outline point 2 above the centroid ends up 20 above it.
  sensor->yScale = scene_json::number(settings["yScale"], kDefaultYScale);
  sensor->world = physicsWorld->world;
  sensor->contentLayer = layer;
  if (!sensor->buildArea(origin, outline, sensor->yScale, where)) return nullptr;
  return sensor;
}

void CameraControlSensor::onVehicleContact(b2Body* vehicleBody) {
  (void)vehicleBody;
  if (triggered) return;
  triggered = true;
  if (contentLayer) contentLayer->setWideZoom(wideZoomArea);
}
