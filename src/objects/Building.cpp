/*
 * Builds one block in a row of rooftops, with its physics and pictures, in a single pass. create
 * first fits the height to the previous building, then makes the static body, then links the two
 * roofs with a ramp, a plank or a chimney, and last lifts the span to roof level. The helpers take
 * world coordinates and add fixtures to that one body, so it must exist before they are called.
 * After that the only work per frame is the chimney smoke.
 */
#include "objects/Building.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/QZSprite.h"
#include "objects/TriggerField.h"

using namespace cocos2d;

namespace {
constexpr float kFriction = 0.5f;
constexpr float kDensity = 1.0f;
// Gaps wider than this count as a jump; narrower ones as neighbours.
constexpr float kAdjacentSlack = 2.0f;
constexpr float kMaxRise = 10.0f;
constexpr float kEqualHeightStep = 3.0f;
constexpr float kRadiansToDegrees = 57.29578f;
// Texture pixels per unit of the tiled building art.
constexpr float kBodyPixelsWide = 51.2f;
constexpr float kBodyPixelsHigh = 50.0f;
constexpr float kEdgePixelsWide = 32.0f;
constexpr float kRoofPixelsWide = 50.0f;
constexpr float kRoofPixelsHigh = 128.0f;
constexpr int kBehind = -1;
constexpr float kPlankOverlap = 1.024f;

// Also turns away NaN, infinities and magnitudes of a million or more.
bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f; }

int resolutionTier() { return displayFacts().resolutionTier; }

// Gives the first reason that applies, or null when the block can be built. A height of zero
// passes, a width of zero does not.
const char* refusal(PhysicsWorld* physicsWorld, float w, float h, float startX, float startY) {
  if (!physicsWorld || !physicsWorld->world) return "no physics world";
  if (!sane(w) || w <= 0.0f) return "width is not positive";
  if (!sane(h) || h < 0.0f) return "height is negative or not a number";
  if (!sane(startX) || !sane(startY)) return "start is not a number";
  return nullptr;
}
}  // namespace

Building* Building::create(CCNode* parent, PhysicsWorld* physicsWorld, float w, float h, const std::string& stem,
                           WorldHost* layer, Building* previous, int index, float startX, float startY) {
  if (const char* why = refusal(physicsWorld, w, h, startX, startY)) {
    CCLog("Building %d at (%g, %g) not built: %s", index, static_cast<double>(startX), static_cast<double>(startY),
          why);
    return nullptr;
  }
  auto* b = new Building();
  b->autorelease();
  b->index = index;
  b->lowResolution = resolutionTier() == 0;

  const Building* p = previous;
  if (p) {
    const float pStartX = p->getStartPoint().x;
    if (startX > p->width + pStartX + kAdjacentSlack) {
      b->gapRamp = true;
      // Early on a roof after a jump must be lower than the one before.
      const float cap = static_cast<float>(index / 20 - 3);
      // The division is between integers, so the cap moves in steps: index 5 gives -3, index 60
      // gives 0 and index 80 gives +1.
      if (h > p->height + cap) h = p->height + cap;
    } else if (h == p->height) {
      // A neighbour of exactly the same height is raised, 12 to 15 for example, so it takes the
      // plank branch below.
      h += kEqualHeightStep;
    }
    // Applies after a jump and between neighbours alike: with 12 before it, a requested 30 becomes
    // 22.
    if (h - p->height > kMaxRise) h = p->height + kMaxRise;
    // The jump cap may ask for a roof below the street: the block would turn inside out.
    h = std::max(h, 0.0f);
  }

  b->world = physicsWorld->world;
  b->layer = layer;
  b->parentNode = parent;
  b->previous = previous;
  b->width = w;
  b->height = h;
  // The span starts at street level because the placements below count from startY; it is lifted
  // only at the end.
  b->initSpan(CCPoint(startX, startY), CCPoint(startX + w, startY));
  b->centreX = startX + w * 0.5f;
  b->centreY = startY + h * 0.5f;

  // The block stands on startY; its top is the roof slab above h.
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(startX + w * 0.5f, startY + h * 0.5f + kRoofSlab * 0.5f);
  b->body = b->world->CreateBody(&def);
  b->identity.claim(b->body);
  b2PolygonShape block;
  // Body centre and half height both include the slab, so the bottom lands exactly on startY. The
  // sides reach 0.1 past the nominal width.
  block.SetAsBox(w * 0.5f + 0.1f, (h + kRoofSlab) * 0.5f);
  b->addFixture(block, kCategory, kBlockMask);

  // Halves the pixel sizes for low resolution, while tiledSprite doubles the scale to match. A
  // wall 20 wide is 1024 pixels at 0.02 or 512 at 0.04, which is 20.48 units either way.
  const float s = b->lowResolution ? 0.5f : 1.0f;
  if (CCSprite* wall = b->tiledSprite(stem + "-body", kBodyPixelsWide * w * s, kBodyPixelsHigh * h * s))
    wall->setPosition(ccp(startX + w * 0.5f, startY + h * 0.5f));
  if (CCSprite* left = b->tiledSprite(stem + "-edge", kEdgePixelsWide * s, kBodyPixelsHigh * h * s))
    left->setPosition(ccp(startX - 0.44f, startY + h * 0.5f));
  if (CCSprite* right = b->tiledSprite(stem + "-edge", kEdgePixelsWide * s, kBodyPixelsHigh * h * s)) {
    right->setPosition(ccp(startX + w + 0.44f, startY + h * 0.5f));
    right->setFlipX(true);
  }

  if (previous) {
    // Worked out from the centre, because the previous building's start point has already been
    // lifted to its roof.
    const float pTop = p->centreY + p->height * 0.5f;
    if (b->gapRamp) {
      // A gap of 6 to a roof 3 lower gets no ramp; a gap of 12 with the same drop does.
      const float pRight = p->centreX + p->width * 0.5f;
      // A kicker before the jump unless the next roof is well below.
      if (startX - pRight > 11.0f || h - p->height > -2.0f) b->addRamp("building-ramp", pRight - 2.5f, pTop + 1.95f);
    } else if (h > p->height) {
      const float newTop = startY + h + 2.4f;
      const float oldTop = pTop + kRoofSlab;
      float x0 = startX - 3.0f;
      // Steeper climbs get a longer, flatter plank.
      if (newTop - oldTop > 5.0f) x0 -= 1.5f;
      // Adds to the step above: a climb of 8 starts the plank 5.5 before the new building, a climb
      // of 6 starts it 4.5 before and a climb of 4 only 3.
      if (newTop - oldTop > 7.0f) x0 -= 1.0f;
      b->addPlank(x0, oldTop, startX - 0.5f, newTop);
    } else if (p->width > 10.0f && index % 7 == 6) {
      // The chimney stands on the previous roof, though its fixtures belong to this body. Its
      // offset from that roof's centre varies with the index: -4 for index 6, -2 for 13, 0 for 20.
      b->addDecoration("building-chimney", false, p->centreX - 4.0f + 2.0f * static_cast<float>(index % 6),
                       pTop + 2.86f);
    }
  }

  if (CCSprite* roof = b->tiledSprite(stem + "-roof", kRoofPixelsWide * w * s, kRoofPixelsHigh * s))
    roof->setPosition(ccp(startX + w * 0.5f, startY + h + 1.05f));
  b->addRoofEdge(false, stem + "-roof-edge", startX - 1.2f, startY + h + 1.05f);
  b->addRoofEdge(true, stem + "-roof-edge", startX + w + 1.2f, startY + h + 1.05f);

  // From here on the roof is the road.
  b->startPoint.y += h + kRoofRoad;
  b->endPoint.y += h + kRoofRoad;
  return b;
}

Building::~Building() {
  // A world torn down first took the body with it.
  if (body && b2compat::World::find(world)) world->DestroyBody(body);
  body = nullptr;
  // The trigger field destroys its own body when the node tree lets it go.
  if (trigger) removeChild(trigger, true);
  trigger = nullptr;
  sprites.clear();
}

// Plain subtraction is enough because the body is created without rotation. With the body at (110,
// 20), the point (105, 26) becomes (-5, 6).
b2Vec2 Building::local(float x, float y) const {
  const b2Vec2& at = body->GetPosition();
  return b2Vec2(x - at.x, y - at.y);
}

// Box2D copies the shape, so callers can pass one from their own stack.
void Building::addFixture(const b2Shape& shape, uint16_t category, uint16_t mask) {
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  fixture.density = kDensity;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  body->CreateFixture(&fixture);
}

CCSprite* Building::tiledSprite(const std::string& file, float pixelsWide, float pixelsHigh) {
  CCSprite* sprite = CCSprite::create(resolveTextureFile(file).c_str(), CCRect(0, 0, pixelsWide, pixelsHigh));
  if (!sprite) {
    CCLog("Building %d: no picture %s", index, file.c_str());
    return nullptr;
  }
  // Repeat wrapping is what tiles the picture when the rectangle is larger than the texture.
  if (sprite->getTexture()) sprite->getTexture()->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  sprite->setScale(0.02f / (lowResolution ? 0.5f : 1.0f));
  addChild(sprite);
  sprites.push_back(sprite);
  return sprite;
}

// The point given is the middle of the base. The slope climbs 2.42 over a run of 3.4, then a flat
// top covers the last 1.6. The fixture is added before the picture is loaded, so the ramp works
// without it.
void Building::addRamp(const std::string& imageName, float x, float y) {
  const b2Vec2 l = local(x, y);
  const b2Vec2 wedge[4] = {{l.x - 2.5f, l.y + 0.1f}, {l.x + 2.5f, l.y + 0.1f}, {l.x + 2.5f, l.y + 2.52f},
                           {l.x + 0.9f, l.y + 2.52f}};
  b2PolygonShape shape;
  shape.Set(wedge, 4);
  addFixture(shape, kCategory, kCarMask);
  // The ramp stands on the previous roof, so its picture lives there.
  CCSprite* sprite = CCSprite::create(resolveTextureFile(imageName).c_str());
  if (!sprite) return;
  sprite->setScale(decorationScale());
  sprite->setPosition(ccp(x, y + 1.3f));
  if (previous)
    previous->addChild(sprite, kBehind);
  else
    addChild(sprite, kBehind);
  sprites.push_back(sprite);
}

void Building::addRoofEdge(bool flip, const std::string& imageName, float x, float y) {
  const b2Vec2 l = local(x, y);
  b2Vec2 corners[4];
  // The flipped corners are the others mirrored in x and listed in another order, which keeps them
  // counter-clockwise. With the offsets create passes, the inner side of either edge lies on the
  // building's nominal end.
  if (flip) {
    corners[0].Set(l.x - 1.2f, l.y - 1.2f);
    corners[1].Set(l.x - 0.4f, l.y - 0.5f);
    corners[2].Set(l.x - 0.7f, l.y + 1.3f);
    corners[3].Set(l.x - 1.2f, l.y + 1.3f);
  } else {
    corners[0].Set(l.x + 0.4f, l.y - 0.5f);
    corners[1].Set(l.x + 1.2f, l.y - 1.2f);
    corners[2].Set(l.x + 1.2f, l.y + 1.3f);
    corners[3].Set(l.x + 0.7f, l.y + 1.3f);
  }
  b2PolygonShape shape;
  shape.Set(corners, 4);
  addFixture(shape, kCategory, kCarMask);
  CCSprite* sprite = CCSprite::create(resolveTextureFile(imageName).c_str());
  if (!sprite) return;
  sprite->setScale(decorationScale());
  sprite->setPosition(ccp(x, y));
  sprite->setFlipX(flip);
  addChild(sprite);
  sprites.push_back(sprite);
}

// Needs x1 greater than x0, since the slope is divided by their difference. The edge collides from
// both sides and stays even when the picture is missing.
void Building::addPlank(float x0, float y0, float x1, float y1) {
  b2EdgeShape edge;
  edge.SetTwoSided(local(x0, y0), local(x1, y1));
  addFixture(edge, kCategory, kCarMask);
  QZSprite* sprite = QZSprite::create("BridgeWoodBlock");
  if (!sprite) return;
  const float length = std::hypot(x1 - x0, y1 - y0);
  sprite->setPosition(ccp((x0 + x1) * 0.5f, (y0 + y1) * 0.5f));
  sprite->setScale(0.01f);
  // Negated because cocos2d turns clockwise for positive angles: a rise of 2.5 over 2.5 gives -45
  // degrees.
  sprite->setRotation(-std::atan((y1 - y0) / (x1 - x0)) * kRadiansToDegrees);
  // A touch longer than the board, so its ends tuck under the roofs; sized
  // from the picture, whatever its width in pixels.
  const float pictureWidth = sprite->normalContentSize().width;
  // Only the length is refitted; the thickness keeps the 0.01 scale. A board of length 5 with a
  // picture 512 wide gets 5.12 / 512 = 0.01.
  if (pictureWidth > 0.0f) sprite->setScaleX(length * kPlankOverlap / pictureWidth);
  addChild(sprite, 0);
}

// Puts a box centred on the point, with smoke above it and a board leaning on its left. The
// trigger flag changes the box's category and adds a trigger field at the smoke's source.
void Building::addDecoration(const std::string& imageName, bool trigger, float x, float y) {
  smoke = CCParticleSystemQuad::create("dieselsmoke.plist");
  if (smoke) {
    smoke->setStartSize(1.0f);
    smoke->setLife(1.25f);
    smoke->setEmissionRate(10.0f);
    smoke->setPaused(false);
    addChild(smoke, kBehind);
  }

  b2PolygonShape box;
  const b2Vec2 l = local(x, y);
  // The box is offset within the body, whose origin is the centre of the whole block.
  box.SetAsBox(1.0f, 0.75f, l, 0.0f);
  addFixture(box, trigger ? kTriggerCategory : kCategory, kBlockMask);

  smokeSource = ccp(x, y + 0.5f);
  if (CCSprite* sprite = CCSprite::create(resolveTextureFile(imageName).c_str())) {
    sprite->setScale(decorationScale());
    sprite->setPosition(ccp(x, y));
    addChild(sprite, kBehind);
    sprites.push_back(sprite);
  }
  // The board rises 1.45 over 2.55, about 30 degrees, and ends just above the box's upper left
  // corner, so a car coming from the left meets a slope and not the side.
  addPlank(x - 3.5f, y - 0.48f, x - 0.95f, y + 0.97f);
  if (trigger) {
    hasTrigger = true;
    // The parameter hides the member of the same name, hence the explicit this.
    if (this->trigger) removeChild(this->trigger, true);  // one trigger per building
    this->trigger = TriggerField::create(layer, world, this, smokeSource.x, smokeSource.y, 1.0f, 1.0f);
    if (this->trigger) addChild(this->trigger);
  }
}

// The caller must have checked that smoke exists. This runs on each frame, so the rate set here
// replaces the one from addDecoration.
void Building::updateSmoke() {
  smoke->setSourcePosition(smokeSource);
  // Puffs rise, turn a little each and stay where they were let out.
  smoke->setGravity(ccp(0.0f, 3.5f));
  const float spin = static_cast<float>(gameRand() % 1000);
  smoke->setStartSpin(spin);
  // The end spin lies between 10 below and 9 above the start: a start of 500 and a draw of 15 give
  // 505. Fresh draws on each frame keep the puffs from turning alike.
  smoke->setEndSpin(spin - 10.0f + static_cast<float>(gameRand() % 20));
  smoke->setEmissionRate(15.0f);
  smoke->setEndSize(5.0f);
  smoke->setStartColor(ccc4f(0.6f, 0.6f, 0.62f, 0.55f));
}

void Building::preFrameUpdate(double dt) {
  if (smoke) updateSmoke();
  CCNode::preFrameUpdate(dt);
}

void Building::setPaused(bool paused) {
  // The smoke is the only thing to pause, as the body is static.
  if (smoke) smoke->setPaused(paused);
}
