/*
 * Builds a hanging bridge out of Box2D bodies: two vines of links hang down from the anchor's
 * position and from an offset end point, and a row of planks is hinged between their bottoms.
 * createFromJson reads the settings, builds both vines, then passes their bottom bodies to
 * buildPlanks, so the vines must come first. A vine with no links yields the anchor itself as its
 * bottom, and the plank code handles that case. The bridge keeps the bodies and plank pictures it
 * made and tears them down in its destructor.
 */
#include "objects/VineBridge.h"

#include <b2compat/b2compat.h>

#include <algorithm>

#include "foundation/CurvedSprite.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SceneObjectSupport.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr float kLinkHalfWidth = 0.15f;
constexpr float kLinkHalfLength = 0.5f;
constexpr float kLinkFrequency = 3.0f;
constexpr float kLinkDamping = 0.8f;
constexpr float kPlankHalfThickness = 0.4f;
constexpr float kFriction = 0.8f;
constexpr float kDegrees = 0.0174532924f;
constexpr const char* kVineTexture = "vine";
constexpr const char* kPlankImage = "log-stand";
constexpr float kPlankImageWidth = 0.8f;
constexpr float kPlankImageLength = 0.975f;
constexpr int kPlankZOrder = 2;
constexpr float kQuarterTurn = 1.5707964f;

// Clamps to the range 0 to kMaxCount: 250 becomes 200 with a log line, while -3 becomes 0
// silently.
int count(int value, const char* what) {
  if (value <= VineBridge::kMaxCount) return std::max(0, value);
  CCLog("Vine bridge: %d %s is too many, %d kept", value, what, VineBridge::kMaxCount);
  return VineBridge::kMaxCount;
}
}  // namespace

bool VineBridge::readSettings(const std::string& params, Settings& s) {
  const std::optional<Json::Value> root = scene_objects::readSettings(params);
  if (!root) return false;
  const Json::Value& r = *root;
  // Each setting passes its present value as the fallback, so a key left out keeps its default.
  s.endOffsetX = scene_json::number(r["endOffsetX"], s.endOffsetX);
  s.endOffsetY = scene_json::number(r["endOffsetY"], s.endOffsetY);
  s.startSegments = count(scene_json::integer(r["startSegments"], s.startSegments), "start links");
  s.endSegments = count(scene_json::integer(r["endSegments"], s.endSegments), "end links");
  s.bridgeSegments = count(scene_json::integer(r["bridgeSegments"], s.bridgeSegments), "planks");
  s.bridgeSegmentLength = scene_json::number(r["bridgeSegmentLength"], s.bridgeSegmentLength);
  s.curvature = scene_json::number(r["curvature"], s.curvature);
  s.looseAttachment = scene_json::boolean(r["looseAttachment"], s.looseAttachment);
  return true;
}

VineBridge* VineBridge::createFromJson(CCNode* parent, PhysicsWorld* physicsWorld, b2Body* anchor,
                                       std::string params) {
  (void)parent;  // the caller adds the bridge
  if (!physicsWorld || !physicsWorld->world || !anchor) return nullptr;
  auto* bridge = new VineBridge();
  // Autoreleased before the settings are read, so the early return below leaves nothing to delete.
  bridge->autorelease();
  if (!readSettings(params, bridge->settings)) {
    CCLog("Vine bridge not built: its settings are not a JSON object");
    return nullptr;
  }
  const Settings& s = bridge->settings;
  const b2Vec2 a = anchor->GetPosition();
  const CCPoint start(a.x, a.y);
  // The offset is added along the world axes, whatever the anchor's angle.
  const CCPoint end(a.x + s.endOffsetX, a.y + s.endOffsetY);
  bridge->initSpan(start, end);
  // Must be set before the vines are built, because buildVine and buildPlanks create their bodies
  // through it.
  bridge->world = physicsWorld->world;

  b2Vec2 startPoint, endPoint;
  b2Body* startBottom = bridge->buildVine(anchor, start, s.startSegments, startPoint);
  b2Body* endBottom = bridge->buildVine(anchor, end, s.endSegments, endPoint);
  bridge->buildPlanks(physicsWorld, anchor, startBottom, startPoint, endBottom);
  return bridge;
}

b2Body* VineBridge::buildVine(b2Body* anchor, const CCPoint& top, int links, b2Vec2& next) {
  float x = top.x + kLinkHalfWidth;
  float y = top.y - kLinkHalfLength;
  b2Body* previous = anchor;
  b2PolygonShape box;
  box.SetAsBox(kLinkHalfWidth, kLinkHalfLength);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = 0;  // links touch nothing
  fixture.filter.maskBits = 0;
  for (int i = 0; i < links; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    b2Body* link = world->CreateBody(&def);
    identity.claim(link);
    bodies.push_back(link);
    link->CreateFixture(&fixture);

    // The upper end of the link, in world coordinates. Both anchors are derived from this one
    // point, so the joint starts unstretched.
    const b2Vec2 top(x, y + kLinkHalfLength);
    b2compat::DistanceJointDef joint;
    joint.bodyA = previous;
    joint.bodyB = link;
    joint.localAnchorA = previous->GetLocalPoint(top);
    joint.localAnchorB = link->GetLocalPoint(top);
    // Zero length makes the joint a soft pin: it pulls the two points together with some give,
    // where a hinge would be rigid.
    joint.length = 0.0f;
    joint.frequencyHz = kLinkFrequency;
    joint.dampingRatio = kLinkDamping;
    b2compat::createDistanceJoint(world, joint);

    // A strip spans two links, so the first link, whose previous body is the anchor, gets none. A
    // vine of four links has at most three strips. With two links, i = 1 is both the first strip
    // and the last link, and takes both special offsets.
    if (i >= 1) {
      const float fromPrevious = i == 1 ? 0.6f : 0.1f;
      const float onThis = i == links - 1 ? (settings.looseAttachment ? -0.6f : -0.3f) : -0.1f;
      if (CurvedSprite* strip =
              CurvedSprite::create(kVineTexture, previous, link, fromPrevious, onThis, kLinkHalfWidth, 5, false)) {
        addChild(strip);
        ++stripCount;
      }
    }
    previous = link;
    // One full link length, twice kLinkHalfLength.
    y -= 1.0f;
  }
  next.Set(x, y);
  return previous;
}

// The limits form a window of ten degrees ending at the curvature: the default 10 allows 0 to 10
// degrees, and 25 allows 15 to 25. With limited false the angles are still filled in but have no
// effect.
b2RevoluteJoint* VineBridge::hinge(b2Body* a, b2Body* b, const b2Vec2& localA, const b2Vec2& localB, bool limited) {
  b2RevoluteJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  def.referenceAngle = 0.0f;
  def.enableLimit = limited;
  def.lowerAngle = (settings.curvature - 10.0f) * kDegrees;
  def.upperAngle = settings.curvature * kDegrees;
  def.enableMotor = false;
  return static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

void VineBridge::buildPlanks(PhysicsWorld* physicsWorld, b2Body* anchor, b2Body* startBottom,
                             const b2Vec2& startPoint, b2Body* endBottom) {
  const float length = settings.bridgeSegmentLength;
  // A NaN length fails this comparison as well, so it never reaches the box or the plank
  // positions.
  const bool usable = settings.bridgeSegments > 0 && length > 0.0f;
  const int n = usable ? settings.bridgeSegments : 0;
  if (!usable && settings.bridgeSegments != 0)
    CCLog("Vine bridge: planks of length %g cannot be built, only its vines are", static_cast<double>(length));

  b2PolygonShape box;
  if (usable) box.SetAsBox(length * 0.5f, kPlankHalfThickness);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = 1.0f;
  fixture.filter.categoryBits = kPlankCategory;
  // Chosen once, when the bridge is built, from the car selected at that moment.
  fixture.filter.maskBits = selectedCarIndex == kFireTruckIndex ? kFireTruckPlankMask : kPlankMask;

  b2Body* previous = nullptr;
  for (int j = 0; j < n; ++j) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Planks lie end to end from startPoint: with length 2 and x 0.15 the centres are at 1.15,
    // 3.15 and so on.
    def.position.Set(startPoint.x + length * 0.5f + length * static_cast<float>(j), startPoint.y);
    b2Body* plank = world->CreateBody(&def);
    identity.claim(plank);
    bodies.push_back(plank);
    planks.push_back(plank);
    plank->CreateFixture(&fixture);
    if (j == 0) {
      // The plank is body A here and the vine body B, so the angle is that of the vine relative to
      // the plank. Between planks the earlier plank is body A.
      firstHinge = hinge(plank, startBottom, b2Vec2(-length * 0.5f, 0.0f), b2Vec2(-0.3f, -0.5f),
                         !settings.looseAttachment);
    } else {
      b2RevoluteJointDef def2;
      // Takes the shared edge of the two planks as a world point and works out both local anchors
      // from it, so the new plank must already be in position. These inner hinges stay limited
      // even with a loose attachment; that setting frees just the two end hinges.
      def2.Initialize(previous, plank, b2Vec2(plank->GetPosition().x - length * 0.5f, plank->GetPosition().y));
      def2.enableLimit = true;
      def2.lowerAngle = (settings.curvature - 10.0f) * kDegrees;
      def2.upperAngle = settings.curvature * kDegrees;
      def2.referenceAngle = 0.0f;
      world->CreateJoint(&def2);
    }
    PhysicsSprite* sprite =
        physicsWorld->createSpriteFromFile(kPlankImage, plank, kPlankImageWidth, kPlankImageLength * length);
    // The picture is sized with its long side as height, so it needs a quarter turn to lie along
    // the plank.
    sprite->angleOffset = kQuarterTurn;
    sprite->retain();
    plankSprites.push_back(sprite);
    addChild(sprite, kPlankZOrder);
    previous = plank;
  }
  // Without planks the bottoms of the two vines are joined directly.
  b2Body* closingA = previous ? previous : startBottom;
  if (closingA == anchor && endBottom == anchor) {
    // Both sides would be the anchor, so there is nothing that could swing.
    CCLog("Vine bridge without links or planks: nothing to hang");
    return;
  }
  if (closingA == endBottom) return;  // a hinge cannot join a body to itself
  // Reaches the far end of the last plank; without planks the start vine is held at its own centre
  // line.
  const float half = usable ? length * 0.5f : 0.0f;
  // An end vine without links ends at the end point, which lies on the
  // anchor's frame away from the anchor itself: tie the row there, not back
  // at the start.
  b2Vec2 endTie(0.3f, -0.5f);
  // For example, an end offset of (12, 0) moves the tie from (0.3, -0.5) to (12.3, -0.5) in the
  // anchor's frame.
  if (endBottom == anchor) endTie += b2Vec2(settings.endOffsetX, settings.endOffsetY);
  closingHinge = hinge(closingA, endBottom, b2Vec2(half, 0.0f), endTie, !settings.looseAttachment);
}

// Pictures are unbound first, while their bodies still exist. If the world is already gone, its
// bodies went with it, so the pointers are just cleared.
VineBridge::~VineBridge() {
  const bool alive = scene_objects::worldAlive(world);
  for (PhysicsSprite* sprite : plankSprites) {
    if (alive)
      sprite->releaseBody();
    else
      sprite->body = nullptr;
    sprite->release();
  }
  plankSprites.clear();
  // Box2D destroys the joints attached to a body along with it, so the hinges and link joints need
  // no clean-up of their own.
  if (alive)
    for (b2Body* body : bodies) world->DestroyBody(body);
  bodies.clear();
}
