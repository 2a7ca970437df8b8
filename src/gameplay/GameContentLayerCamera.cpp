// The camera: a follower advanced in the fixed steps (so it moves as smoothly
// as the physics) and interpolated for drawing. A smaller zoom is a wider view.
#include <algorithm>
#include <cmath>

#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"
#include "world/GameContentNode.h"
#include "world/Stage.h"
#include "world/backdrops/Sky.h"

using namespace cocos2d;

namespace {
// Follows the vehicle in two stages. updateCameraTarget keeps the previous values and moves zoom
// and target a fraction closer to what the vehicle and the stage ask for; applyCamera turns that
// state into a node scale and a camera position for one drawn frame. The zoom is blended between
// the last two steps, while the position is run ahead from the latest target.
constexpr float kRestZoom = 40.0f;
constexpr float kMaxSpeedTerm = 20.0f;
constexpr float kMaxLead = 32.0f;
constexpr float kFollowRate = 3.0f;
constexpr float kZoomRate = 0.05f;
constexpr int kChopperBikeIndex = 19;

float leadFactor(bool crashed) { return crashed ? 0.25f : 0.5f; }
}  // namespace

float GameContentLayer::cameraZoomTarget(float dt) {
  const bool crashed = car->isCrashed();
  float s = std::min(car->getLinearVelocity().Length(), kMaxSpeedTerm);
  // The floor grows from 0 to 15 over the first second of runTime, so the view widens even at
  // rest.
  if (stage->hasSpeedZoom()) s = std::max(s, 15.0f * std::clamp(runTime, 0.0f, 1.0f));
  if (crashed) s *= car->vehicleIndex == kChopperBikeIndex ? 1.5f : 0.5f;
  // At the speed cap of 20 this gives 25 while driving; an ordinary crash halves the term, so 32.5
  // * 1.5 = 48.75.
  float z = kRestZoom - s * 0.75f;
  if (crashed) {
    if (car->vehicleIndex == kSleighIndex)
      z *= 1.3f;
    else if (car->vehicleIndex != kChopperBikeIndex)
      z *= 1.5f;
  } else {
    z *= stage->getCameraZoom(dt);
  }
  return z;
}

void GameContentLayer::updateCameraTarget(float dt) {
  prevCameraTarget = cameraTarget;
  prevZoom = zoom;
  if (!car || !stage) return;
  // This closes 5% of the gap per call without dt, so the zoom speed depends on the step length.
  zoom += (zoomMultiplier * cameraZoomTarget(dt) - zoom) * kZoomRate;

  const CCPoint p = car->getPosition(false);
  const CCPoint offset = stage->getCameraOffset(p.x);
  const float lead = std::min(car->getLinearVelocity().x, kMaxLead);
  const float k = leadFactor(car->isCrashed());
  cameraTarget.x += (k * lead + p.x + offset.x - cameraTarget.x) * kFollowRate * dt;
  cameraTarget.y += (p.y + offset.y - cameraTarget.y) * kFollowRate * dt;
}

void GameContentLayer::applyCamera(float alpha, float dt) {
  shownZoom = prevZoom + (zoom - prevZoom) * alpha;
  if (!car || !contentNode) return;
  const bool crashed = car->isCrashed();
  const b2Vec2 v = car->getLinearVelocity();
  const CCPoint p = car->getPosition(false);
  // Alpha 0 draws exactly at cameraTarget; larger values carry the same follow step further.
  const float r = kFollowRate * dt * alpha;
  const float ex = cameraTarget.x + (p.x + leadFactor(crashed) * v.x - cameraTarget.x) * r;
  float ey = cameraTarget.y + (p.y - cameraTarget.y) * r;
  if (crashed && stage->hasFloorFunction()) {
    crashFollow += (1.0f - crashFollow) * dt;
    ey = (1.0f - crashFollow) * ey + crashFollow * car->getPosition(true).y;
  }
  // The scale must be set before convertToWorldSpace, which includes it.
  contentNode->setScale(zoomScale * shownZoom);
  const CCPoint w = contentNode->convertToWorldSpace(CCPoint(ex, ey));
  const float cx = w.x - 200.0f + car->getCameraOffsetX();
  const float cy = w.y + car->getCameraOffsetY(w.y) - 250.0f;
  CCCamera* camera = getCamera();
  camera->setCenterXYZ(cx, cy, 0.0f);
  // The tiny z gap gives the view a direction without tilting it.
  camera->setEyeXYZ(cx, cy, 0.0001f);
  camera->setUpXYZ(0.0f, 1.0f, 0.0f);
  // The sky covers the visible area and its pictures follow the vehicle.
  if (sky) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    sky->setPosition(CCPoint(cx + win.width * 0.5f, cy + win.height * 0.5f));
    sky->focus = car->getPosition(true);
    sky->updateGeometry();
  }
}
