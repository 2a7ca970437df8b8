#pragma once
// Everything one placed scene object owns in the physics world: the sprites
// on its bodies and further bodies (pins, creature parts). Its destructor
// destroys those bodies, so it must go while the Box2D world still exists.
#include <vector>

#include <box2d/box2d.h>

#include "cocos2d.h"

class PhysicsSprite;

class JsonObjectNode : public cocos2d::CCNode {
 public:
  static JsonObjectNode* create(b2World* world);
  ~JsonObjectNode() override;

  // The sprite becomes the node's child too; its body dies with the node.
  void addSprite(PhysicsSprite* sprite);
  // A body the node destroys when it goes (listed once however often added).
  void addBody(b2Body* body);

  const std::vector<PhysicsSprite*>& getSprites() const { return sprites; }
  const std::vector<b2Body*>& getBodies() const { return bodies; }
  b2World* getWorld() const { return world; }
  // Every body the node will destroy, sprites' bodies first, each once.
  std::vector<b2Body*> ownedBodies() const;

 private:
  explicit JsonObjectNode(b2World* world) : world(world) {}

  std::vector<PhysicsSprite*> sprites;  // retained
  std::vector<b2Body*> bodies;
  b2World* world;
};
