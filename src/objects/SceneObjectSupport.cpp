#include "objects/SceneObjectSupport.h"

#include <b2compat/b2compat.h>

#include "SimpleAudioEngine.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "platform/JsonText.h"

namespace scene_objects {

bool lowResolution() { return appDelegate && appDelegate->resolutionTier == 0; }

float resolutionFactor() { return lowResolution() ? 0.5f : 1.0f; }

std::optional<Json::Value> readSettings(const std::string& text) {
  if (text.empty()) return Json::Value(Json::objectValue);
  std::optional<Json::Value> parsed = platform::parseJson(text);
  if (!parsed || !parsed->isObject()) return std::nullopt;
  return parsed;
}

void stepTowards(b2Body* body, const b2Vec2& target, float maxStep) {
  if (!body) return;
  const b2Vec2 p = body->GetPosition();
  b2Vec2 step = target - p;
  const float length = step.Length();
  if (length < b2_epsilon) return;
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
    f->SetFilterData(filter);
  }
}

bool worldAlive(b2World* world) { return world && b2compat::World::find(world) != nullptr; }

void playEffect(const char* file) {
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(file, false, 0.9f, 1.0f);
}

}  // namespace scene_objects
