/*
 * Gives scene objects their shared helpers for art tier, settings, collision filters, sound and
 * body movement. They keep no state of their own: the tier, the sound switch and the world are
 * read at each call. The body helpers act directly on the Box2D body or world they are handed.
 */
#include "objects/SceneObjectSupport.h"

#include <b2compat/b2compat.h>

#include "SimpleAudioEngine.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "platform/JsonText.h"

namespace scene_objects {

bool lowResolution() { return displayFacts().resolutionTier == 0; }

float resolutionFactor() { return lowResolution() ? 0.5f : 1.0f; }

std::optional<Json::Value> readSettings(const std::string& text) {
  if (text.empty()) return Json::Value(Json::objectValue);
  std::optional<Json::Value> parsed = platform::parseJson(text);
  // An array or a bare number parses but is refused too, so callers can look up members without
  // checking the type again.
  if (!parsed || !parsed->isObject()) return std::nullopt;
  return parsed;
}

void stepTowards(b2Body* body, const b2Vec2& target, float maxStep) {
  if (!body) return;
  const b2Vec2 p = body->GetPosition();
  b2Vec2 step = target - p;
  const float length = step.Length();
  // Also keeps the division below away from a zero length.
  if (length < b2_epsilon) return;
  // With the target (3, 4) away and maxStep 1, length is 5, the factor 0.2 and the step (0.6,
  // 0.8). A target within reach is hit exactly, without overshoot.
  if (length > maxStep) step *= maxStep / length;
  body->SetTransform(p + step, 0.0f);
}

void setFilter(b2Body* body, uint16_t category, uint16_t mask, bool keepGroup) {
  if (!body) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = category;
    filter.maskBits = mask;
    if (!keepGroup) filter.groupIndex = 0;
    // GetFilterData gives the present filter, so the changed copy has to be set back; this also
    // makes Box2D re-check the fixture's existing contacts.
    f->SetFilterData(filter);
  }
}

bool worldAlive(b2World* world) { return world && b2compat::World::find(world) != nullptr; }

void playEffect(const char* file) {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(file, false, 0.9f, 1.0f);
}

b2Body* hangOnVerticalSpring(b2World* world, b2Body* body, const b2Vec2& at, float dampingRatio, float lower,
                             float upper) {
  b2BodyDef anchorDef;
  anchorDef.type = b2_kinematicBody;
  anchorDef.position = at;
  b2Body* anchor = world->CreateBody(&anchorDef);

  b2compat::DistanceJointDef spring;
  spring.bodyA = body;
  spring.bodyB = anchor;
  spring.localAnchorA.SetZero();
  spring.localAnchorB.SetZero();
  spring.length = 0.0f;
  spring.frequencyHz = 2.0f;
  spring.dampingRatio = dampingRatio;
  b2compat::createDistanceJoint(world, spring);

  // The spring alone would let the body swing around the anchor; this joint removes sideways
  // movement and rotation. Translation runs from body to anchor, so a positive value means the
  // body is below: lower -0.5 and upper 1 allow it half a unit above the anchor and one unit
  // below.
  b2PrismaticJointDef slide;
  slide.bodyA = body;
  slide.bodyB = anchor;
  slide.localAnchorA.SetZero();
  slide.localAnchorB.SetZero();
  slide.localAxisA.Set(0.0f, 1.0f);
  slide.referenceAngle = 0.0f;
  slide.enableLimit = true;
  slide.lowerTranslation = lower;
  slide.upperTranslation = upper;
  world->CreateJoint(&slide);
  return anchor;
}

}  // namespace scene_objects
