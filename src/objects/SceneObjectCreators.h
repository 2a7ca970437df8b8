#pragma once
// Who builds the special objects of a stage's scene file (bouncing balls,
// moving platforms, creatures...), keyed by the name fragment that a body's
// "script" contains. The level-object classes register adapters; a kind with
// no creator is placed as a plain sprite on its body.
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

class PhysicsSprite;
class PhysicsWorld;
class b2Body;
struct JsonObjectBody;
struct JsonObjectImage;

// What the placing of one base image hands to its creator.
struct ScenePlacement {
  cocos2d::CCNode* node = nullptr;  // the placed object's node
  PhysicsWorld* physicsWorld = nullptr;
  b2Body* body = nullptr;  // made from the template
  const JsonObjectBody* bodyTemplate = nullptr;
  const JsonObjectImage* image = nullptr;  // the base image
  float scale = 1.0f;
  float sizeFactor = 1.0f;
  float x = 0.0f, y = 0.0f;
  std::string params;  // the object's JSON settings, possibly empty
};

// What a creator made. node null: nothing made, the body stays a plain body.
struct SceneObjectParts {
  cocos2d::CCNode* node = nullptr;          // added to the placed object's node
  PhysicsSprite* mainSprite = nullptr;      // its sprite on the body (offsets, pin)
  std::vector<b2Body*> bodies;              // destroyed with the placed object
};

using SceneObjectCreator = std::function<SceneObjectParts(const ScenePlacement&)>;

// The fragments, in the order a script is searched for them.
const std::vector<std::string>& sceneObjectFragments();
// An empty creator removes the fragment's creator.
void registerSceneObjectCreator(const std::string& fragment, SceneObjectCreator creator);
bool hasSceneObjectCreator(const std::string& fragment);
SceneObjectParts createSceneObject(const std::string& fragment, const ScenePlacement& placement);
