/*
 * Hangs a girder from a fixed hook on two rope joints and keeps a picture stretched along each
 * rope. The factory reads the length first, then registers the node with the physics world and
 * builds hook, girder and ropes in that order, since a rope needs both its bodies. The two rope
 * pointers are shared state: whoever ends a joint must clear its pointer, because the frame update
 * and the destructor take a set pointer to be a live joint.
 */
#include "objects/Girder.h"

#include <b2compat/b2compat.h>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SiteParts.h"
#include "platform/JsonText.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;
namespace sp = site_parts;

namespace {
constexpr int kBehind = -6;
constexpr int kType = 64;
}  // namespace

std::optional<float> Girder::lengthFromSettings(const std::string& settings) {
  if (settings.empty()) return kDefaultLength;
  const std::optional<Json::Value> root = platform::parseJson(settings);
  if (!root || !root->isObject()) return std::nullopt;
  // Only a number counts: a text "length" would throw in the JSON library.
  // A girder must have a body: lengths outside reason count as none given.
  const float length = scene_json::number((*root)["length"], kDefaultLength);
  // Both ends are included: 0.5 and 200 are kept, while 0.4 or 250 gives 15.
  return length >= kMinLength && length <= kMaxLength ? length : kDefaultLength;
}

Girder::Girder(PhysicsWorld* physicsWorld) : physicsObject(physicsWorld, kType, 0) {}

Girder* Girder::create(PhysicsWorld* physicsWorld, WorldHost* layer, float x, float y, const std::string& settings) {
  (void)layer;
  // Parsed before anything is allocated, so bad settings leave no listener or body behind.
  const std::optional<float> length = lengthFromSettings(settings);
  if (!length) {
    CCLog("Girder at (%g, %g) left out: its settings are not a JSON object", static_cast<double>(x),
          static_cast<double>(y));
    return nullptr;
  }
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* girder = new Girder(physicsWorld);
  girder->init();
  girder->autorelease();
  girder->world = physicsWorld->world;
  girder->lowResolution = sp::lowResolutionTier();
  // From here on the physics world holds a pointer to this node, which the destructor has to take
  // back.
  physicsWorld->addGoodbyeListener(girder);
  girder->build(x, y, *length);
  return girder;
}

void Girder::build(float x, float y, float length) {
  PhysicsSpriteShape* hook = sp::makePart(world, sp::kFixedHook, CCPoint(x, y + kHookHeight));
  sp::PartSpec spec = sp::slungGirder(length);
  // Unlike the construction sites' girders it passes through buildings.
  spec.mask = kMask;
  PhysicsSpriteShape* girder = sp::makePart(world, spec, CCPoint(x, y));
  girderBody = girder->body;
  hookBody = hook->body;
  // The body points at a member of this node, so the pointer is good only while the node lives.
  b2compat::setUserData(girderBody, &physicsObject);
  sp::tileGirder(girder, length, lowResolution);
  girderSprite = girder;

  // Both ropes start at the hook's centre and end 0.4 of the length either side of the girder's
  // middle, which keeps it level. At the default 15 that is 6 units left and right.
  const b2Vec2 top = hook->body->GetWorldCenter();
  ropeA = sp::rope(world, hookBody, top, girderBody, b2Vec2(x - 0.4f * length, y + 0.5f));
  ropeB = sp::rope(world, hookBody, top, girderBody, b2Vec2(x + 0.4f * length, y + 0.5f));
  ropeSpriteA = sp::ropeSprite();
  ropeSpriteB = sp::ropeSprite();
  for (CCSprite* rope : {ropeSpriteA, ropeSpriteB}) {
    if (!rope) continue;
    rope->setPosition(CCPoint(x, y + kHookHeight));
    addChild(rope, kBehind);
  }
  addChild(girder, 0);
  addChild(hook, kBehind);
  girderBody->ApplyForceToCenter(b2Vec2(1600.0f, 0.0f), true);
}

Girder::~Girder() {
  // The physics object's world is cleared when the world goes first, and
  // the joints with it.
  if (PhysicsWorld* physicsWorld = physicsObject.physicsWorld) {
    physicsWorld->removeGoodbyeListener(this);
    // A rope that jointGone() has cleared is skipped here, as destroying a joint twice would
    // corrupt the world.
    if (ropeA) world->DestroyJoint(ropeA);
    if (ropeB) world->DestroyJoint(ropeB);
  }
  ropeA = nullptr;
  ropeB = nullptr;
}

// The joint is already on its way out, so its address is compared and forgotten, never destroyed
// here.
void Girder::jointGone(b2Joint* joint) {
  if (joint == ropeA) ropeA = nullptr;
  if (joint == ropeB) ropeB = nullptr;
}

void Girder::preFrameUpdate(double dt) {
  (void)dt;
  if (ropeA) sp::followRope(ropeSpriteA, ropeA, 0.032f, false);
  if (ropeB) sp::followRope(ropeSpriteB, ropeB, 0.032f, false);
}
