#include "world/scene/JsonObjectNode.h"

#include <algorithm>

#include "foundation/PhysicsSprite.h"

using namespace cocos2d;

namespace {
// Sprites anywhere below the node that still point at a body about to go
// let go of it first, so nothing draws from a destroyed body.
void releaseSpritesOn(CCNode* node, const std::vector<b2Body*>& doomed) {
  // Asking a childless node for its list would make one while it dies.
  if (node->getChildrenCount() == 0) return;
  CCArray* children = node->getChildren();
  for (unsigned i = 0; i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (auto* sprite = dynamic_cast<PhysicsSprite*>(child);
        sprite && sprite->body && std::find(doomed.begin(), doomed.end(), sprite->body) != doomed.end())
      sprite->releaseBody();
    releaseSpritesOn(child, doomed);
  }
}
}  // namespace

JsonObjectNode* JsonObjectNode::create(b2World* world) {
  auto* node = new JsonObjectNode(world);
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

void JsonObjectNode::addSprite(PhysicsSprite* sprite) {
  if (!sprite) return;
  sprite->retain();
  sprites.push_back(sprite);
  addChild(sprite);
}

void JsonObjectNode::addBody(b2Body* body) {
  if (body && std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
}

std::vector<b2Body*> JsonObjectNode::ownedBodies() const {
  std::vector<b2Body*> owned;
  auto keep = [&owned](b2Body* body) {
    if (body && std::find(owned.begin(), owned.end(), body) == owned.end()) owned.push_back(body);
  };
  for (PhysicsSprite* sprite : sprites) keep(sprite->body);
  for (b2Body* body : bodies) keep(body);
  return owned;
}

JsonObjectNode::~JsonObjectNode() {
  const std::vector<b2Body*> doomed = ownedBodies();
  releaseSpritesOn(this, doomed);
  for (PhysicsSprite* sprite : sprites) {
    sprite->releaseBody();
    sprite->release();
  }
  // Several sprites may share one body: each body is destroyed once. A joint
  // goes with the first of its bodies.
  if (world)
    for (b2Body* body : doomed) world->DestroyBody(body);
}
