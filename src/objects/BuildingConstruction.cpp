/*
 * Builds one roof-top site in a single pass. create settles the roof height against the earlier
 * site, then lays the girders, body, pictures and ramps. The helpers read startPoint, height,
 * groundY and previous from the object, so their order matters: the height must be final before
 * anything is placed, and the body must exist before a ramp can be attached. Modulo rules on the
 * index choose the spans and ramps, so equal inputs give the same choices. Once create has lifted
 * both end points to the road and dropped previous, physicsStep only keeps the rope pictures up to
 * date.
 */
#include "objects/BuildingConstruction.h"

#include <b2compat/b2compat.h>

#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/SiteParts.h"

using namespace cocos2d;

namespace {
constexpr float kTouchSlack = 2.0f;
constexpr float kEqualHeightStep = 2.0f;
constexpr float kMaxStep = 6.0f;
constexpr float kRoadAboveRoof = 0.3f;
constexpr float kFriction = 0.5f;
constexpr float kDensity = 1.0f;
// Texture pixels per unit of the tiled building art.
constexpr float kBodyPixelsWide = 51.2f;
constexpr float kBodyPixelsHigh = 50.0f;
constexpr float kEdgePixelsWide = 32.0f;
constexpr float kRoofPixelsWide = 50.0f;
constexpr float kRoofPixelsHigh = 32.0f;
constexpr float kDecorationScale = 0.0118f;

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f; }

// Gives the reason as text for the log line in create, or null when the site can be built.
const char* refusal(PhysicsWorld* physicsWorld, float w, float h, float x, float y) {
  if (!physicsWorld || !physicsWorld->world) return "no physics world";
  // The stage makes some sites 0 long: the block is then a pillar 0.2 wide.
  if (!sane(w) || w < 0.0f) return "width is negative or not a number";
  if (!sane(h) || h < 0.0f) return "height is negative or not a number";
  if (!sane(x) || !sane(y)) return "place is not a number";
  return nullptr;
}
}  // namespace

BuildingConstruction::BuildingConstruction(PhysicsWorld* physicsWorld) : PhysicsObject(physicsWorld, kType, 0) {}

BuildingConstruction* BuildingConstruction::create(CCNode* parent, PhysicsWorld* physicsWorld, float h,
                                                   const std::string& name, WorldHost* layer,
                                                   BuildingConstruction* previous, int index, float x, float y,
                                                   float w) {
  (void)parent;
  (void)layer;
  if (const char* why = refusal(physicsWorld, w, h, x, y)) {
    CCLog("Construction site %d at (%g, %g) not built: %s", index, static_cast<double>(x), static_cast<double>(y),
          why);
    return nullptr;
  }
  const bool decorated = name.find("building1") != std::string::npos && index > 3;
  auto* b = new BuildingConstruction(physicsWorld);
  b->autorelease();
  b->lowResolution = site_parts::lowResolutionTier();
  b->world = physicsWorld->world;
  b->previous = previous;
  b->index = index;
  b->groundY = y;

  float previousHeight = 0.0f;
  if (previous) {
    previousHeight = previous->height;
    // With an earlier site starting at 100 and 20 wide, a start at 122 still counts as touching,
    // while 122.5 opens a gap.
    if (x > previous->getStartPoint().x + previous->width + kTouchSlack) {
      b->gap = true;
      // Early on the roof across a gap is lower than the one before.
      const float cap = static_cast<float>(index / 20 - 3);
      // Integer division raises the cap by 1 every 20 indices. At index 45 it is 2 - 3 = -1, so
      // after a roof of 20 this one is at most 19; from index 80 on it may be higher.
      if (h > previousHeight + cap) h = previousHeight + cap;
    } else if (h == previousHeight) {
      // Touching roofs of 20 and 20 become 20 and 22, which also makes buildRamps lay a pipe
      // between them.
      h += kEqualHeightStep;
    }
    // Applied after the two rules above and on gaps too, so the step between heights stays within
    // 6 either way.
    if (h - previousHeight > kMaxStep)
      h = previousHeight + kMaxStep;
    else if (h - previousHeight < -kMaxStep)
      h = previousHeight - kMaxStep;
    // A roof below the street would turn the block inside out.
    if (h < 0.0f) h = 0.0f;
  }

  b->initSpan(CCPoint(x, y), CCPoint(x + w, y));
  b->width = w;
  b->height = h;
  b->centreX = x + w * 0.5f;
  b->centreY = y + h * 0.5f;

  if (previous && b->gap) b->buildSpans(previous->getEndPoint().x, previousHeight);
  b->buildBody();
  b->buildSprites(name, decorated);
  // Has to follow buildBody: addPipe hangs its edge on the body and returns early without one.
  if (previous) b->buildRamps(previousHeight);
  if (CCSprite* roof =
          b->tiledSprite(name + "-roof", w * kRoofPixelsWide * (b->lowResolution ? 0.5f : 1.0f),
                         kRoofPixelsHigh * (b->lowResolution ? 0.5f : 1.0f))) {
    roof->setPosition(CCPoint(b->centreX, b->centreY + h * 0.5f + kRoadAboveRoof));
    b->roofSprite = roof;
  }

  // From here on the road runs just above the roof.
  b->startPoint.y += h + kRoadAboveRoof;
  b->endPoint.y += h + kRoadAboveRoof;
  // Not owned, and read only by the builders during create, so no pointer is kept to a site that
  // may be released first.
  b->previous = nullptr;
  return b;
}

BuildingConstruction::~BuildingConstruction() {
  // A world torn down first took the body with it.
  if (body && b2compat::World::find(world)) world->DestroyBody(body);
  body = nullptr;
  // The entries are plain pointers; clearing the list frees neither joints nor pictures.
  craneRopes.clear();
}

// Extra spans recur every 17 indices: 33 and 50 get two, 106 gets two and 118 three, 224 gets two
// and 229 three.
int BuildingConstruction::spanCountFor(int index) {
  const int r = index % 17;
  if (index < 33) return 1;
  if (index < 104) return r == 16 ? 2 : 1;
  if (index < 208) return r == 4 ? 2 : r == 16 ? 3 : 1;
  return r == 3 ? 2 : r == 8 ? 3 : 1;
}

// The share of gaps with a kicker grows with the index: a quarter, a third, half, three quarters,
// then every one.
bool BuildingConstruction::kickerFor(int index) {
  if (index < 50) return index % 4 == 0;
  if (index < 100) return index % 3 == 0;
  if (index < 150) return index % 2 == 0;
  if (index < 200) return index % 4 != 0;
  return true;
}

// Here e is the x where the previous site ends and h0 its height. Right ends aim 2.5 or 3 above
// the new roof.
void BuildingConstruction::buildSpans(float e, float h0) {
  // Span heights are roof heights above the ground the buildings stand on.
  const float y0 = groundY;
  const float x = startPoint.x;
  const float h1 = height;
  switch (spanCountFor(index)) {
    case 2: {
      const float m = (x + e) * 0.5f;
      // Neighbouring girders leave 2 units between their ends. For a gap from 100 to 160, m is 130
      // and the spans run 102 to 129 and 131 to 157.
      addSwingingGirder(e + 2.0f, y0 + h0, m - 1.0f, y0 + h1 + 3.0f);
      addSwingingGirder(m + 1.0f, y0 + h0, x - 3.0f, y0 + h1 + 3.0f);
      break;
    }
    case 3: {
      const float p = e + (x - e) * 0.33f;
      const float q = e + (x - e) * 0.66f;
      addSwingingGirder(e + 2.0f, y0 + h0, p - 1.0f, y0 + h1 + 3.0f);
      addSwingingGirder(p + 1.0f, y0 + h0, q - 1.0f, y0 + h1 + 3.0f);
      addSwingingGirder(q + 1.0f, y0 + h0, x - 3.0f, y0 + h1 + 3.0f);
      break;
    }
    default:
      // slingA and slingB hold a single pair of ropes, so the slung kind is used only where one
      // span crosses the gap.
      if (!previous->gap && index % 3 != 0)
        addSlungGirder(e + 2.0f, y0 + h0 - 0.5f, x - 2.0f, y0 + h1 + 2.5f);
      else
        addSwingingGirder(e + 2.0f, y0 + h0 - 0.5f, x - 2.0f, y0 + h1 + 2.5f);
      break;
  }
}

void BuildingConstruction::buildBody() {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(centreX, centreY);
  body = world->CreateBody(&def);
  identity.claim(body);
  b2PolygonShape box;
  // SetAsBox takes half sizes; the extra 0.1 overhangs each side and keeps a site of width 0
  // solid.
  box.SetAsBox(width * 0.5f + 0.1f, height * 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = kDensity;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kBlockMask;
  body->CreateFixture(&fixture);
}

void BuildingConstruction::buildSprites(const std::string& name, bool decorated) {
  const float s = lowResolution ? 0.5f : 1.0f;
  const float x = startPoint.x;
  if (CCSprite* wall = tiledSprite(name + "-body", width * s * kBodyPixelsWide, height * s * kBodyPixelsHigh))
    wall->setPosition(CCPoint(centreX, centreY));
  if (decorated) {
    if (QZSprite* sign = QZSprite::create("construction-decoration")) {
      // The index picks one of three columns 2.75 apart: on a site 10 wide, 2.52, 5.27 or 8.02
      // from its left edge.
      sign->setPosition(CCPoint(x + 2.52f - (width - 10.0f) * 0.014f + static_cast<float>(index % 3) * 2.75f,
                                2.0f * centreY - 7.78f));
      sign->setScale(kDecorationScale);
      addChild(sign);
    }
  }
  const float e = lowResolution ? 0.39f : 0.4f;
  if (CCSprite* left = tiledSprite(name + "-edge", kEdgePixelsWide * s, height * s * kBodyPixelsHigh))
    left->setPosition(CCPoint(x - e, centreY));
  if (CCSprite* right = tiledSprite(name + "-edge", kEdgePixelsWide * s, height * s * kBodyPixelsHigh)) {
    right->setPosition(CCPoint(x + width + e, centreY));
    right->setFlipX(true);
  }
}

void BuildingConstruction::buildRamps(float h0) {
  const float x = startPoint.x;
  if (gap) {
    if (kickerFor(index))
      addKicker(previous->centreX + previous->width * 0.5f - 2.5f, previous->centreY + h0 * 0.5f + 0.45f);
    return;
  }
  // Only a step up gets a pipe; onto a lower roof the car simply drops.
  if (height <= h0) return;
  float x0 = x - 3.0f;
  const float y0 = previous->centreY + h0 * 0.5f;
  const float x1 = x - 0.25f;
  const float y1 = centreY + height * 0.5f + 0.05f;
  // On equal ground the height limit keeps this at 6.05 or less, which gives a run of 4.25 instead
  // of 2.75. The case above 7 needs a site on higher ground.
  const float step = y1 - y0;
  // Steeper steps get a longer run.
  if (step > 5.0f) {
    x0 -= 1.5f;
    if (step > 7.0f) x0 -= 1.0f;
  }
  addPipe(x0, y0, x1, y1);
}

CCSprite* BuildingConstruction::tiledSprite(const std::string& file, float pixelsWide, float pixelsHigh) {
  CCSprite* sprite = CCSprite::create(resolveTextureFile(file).c_str(), CCRect(0, 0, pixelsWide, pixelsHigh));
  if (!sprite) {
    CCLog("Construction site %d: no picture %s", index, file.c_str());
    return nullptr;
  }
  // GL_REPEAT makes a rectangle larger than the picture tile it rather than stretch its border
  // pixels.
  if (sprite->getTexture())
    sprite->getTexture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  // Half the pixels at twice the scale cover the same area: a wall 10 wide is 512 pixels at 0.02
  // or 256 at 0.04, both 10.24 units.
  sprite->setScale(0.02f / (lowResolution ? 0.5f : 1.0f));
  addChild(sprite);
  return sprite;
}

// Subtraction is enough because the static body is never rotated.
b2Vec2 BuildingConstruction::local(float x, float y) const {
  const b2Vec2& at = body->GetPosition();
  return b2Vec2(x - at.x, y - at.y);
}

// Hands back the same part, null included, so it can wrap makePart inside another call.
PhysicsSpriteShape* BuildingConstruction::claimedPart(PhysicsSpriteShape* part) {
  if (part && part->body) identity.claim(part->body);
  return part;
}

void BuildingConstruction::physicsStep(double stepTime) {
  (void)stepTime;
  for (const CraneRopes& r : craneRopes) {
    site_parts::followRope(r.hookRopeSprite, r.hookRope, 0.031f, false);
    site_parts::followRope(r.sling1Sprite, r.sling1, 0.03f, true);
    site_parts::followRope(r.sling2Sprite, r.sling2, 0.03f, true);
  }
  // Set only when the gap was crossed by a slung girder; swinging spans use craneRopes instead.
  if (slingA) site_parts::followRope(ropeSpriteA, slingA, 0.032f, false);
  if (slingB) site_parts::followRope(ropeSpriteB, slingB, 0.032f, false);
}
