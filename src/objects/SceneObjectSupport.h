#pragma once
// Small shared steps of the scene objects: the art tier, the settings text,
// stepping a kinematic body towards a point at a capped speed.
#include <box2d/box2d.h>

#include <optional>
#include <string>

#include <json/json.h>

namespace scene_objects {

// 0.5 at the low-resolution tier, 1 otherwise.
float resolutionFactor();
bool lowResolution();

// The parsed settings: an empty text is an empty object; a text that is not
// a JSON object gives nothing.
std::optional<Json::Value> readSettings(const std::string& text);

// Moves a kinematic body towards target by at most maxStep (steps shorter
// than float epsilon are not taken); its angle becomes 0.
void stepTowards(b2Body* body, const b2Vec2& target, float maxStep);

// The category and mask that keep creature parts out of each other's way.
void setFilter(b2Body* body, uint16_t category, uint16_t mask, bool keepGroup);

// Whether the body's world still exists (a run torn down takes all bodies).
bool worldAlive(b2World* world);

void playEffect(const char* file);

// Hangs body on a zero-length 2 Hz spring to a new kinematic anchor at `at`,
// free to slide only vertically between lower and upper. Returns the anchor.
b2Body* hangOnVerticalSpring(b2World* world, b2Body* body, const b2Vec2& at, float dampingRatio, float lower,
                             float upper);

}  // namespace scene_objects
