/*
 * Builds a pile of separate bodies and runs each piece from touch to fade to switched off.
 * Settings come from JSON, create turns them into scaled sizes, and build places the pieces
 * through addBag, which an emitter later calls again from preFrameUpdate. A contact only marks its
 * piece in onBagHit; the frame update does the fading and disables the body. pieces owns every
 * piece, while freePieces points at the faded ones an emitter may reuse.
 */
#include "objects/SandbagStack.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "SimpleAudioEngine.h"
#include "foundation/AppServices.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "objects/LevelGlobals.h"
#include "objects/SceneObjectSupport.h"
#include "world/AchievementIds.h"
#include "world/AchievementReporter.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr float kParcelLife = 20.0f;
constexpr float kSoundGap = 0.2f;
constexpr float kGap = 0.1f;
constexpr float kSpriteOversize = 1.2f;
constexpr const char* kBagSound = "audio/sandbag-hit.ogg";
constexpr const char* kParcelSound = "audio/splash.ogg";

bool holidayMode() { return appRemoteInt("xmas_mode", 0) == 1; }

// A spread value in -1..1 from the game's generator.
float spread() { return 2.0f * static_cast<float>(gameRand()) / static_cast<float>(kGameRandomMax) - 1.0f; }

// Takes 0 to 1 and cuts off the fraction, so 0.5 gives 127. Values outside that range would wrap
// in the byte, so callers clamp first.
GLubyte channel(float v) { return static_cast<GLubyte>(static_cast<int>(255.0f * v)); }

// Box2D mixes frictions by a square root: a negative one would poison the
// solver, so it keeps its default like any other value out of range.
float nonNegative(const Json::Value& value, float fallback) {
  const float v = scene_json::number(value, fallback);
  return v >= 0.0f ? v : fallback;
}

float positive(const Json::Value& value, float fallback) {
  const float v = scene_json::number(value, fallback);
  return v > 0.0f ? v : fallback;
}
}  // namespace

// Starts from the defaults and overwrites a field only when its key is present, with the old value
// as the fallback for a bad one.
SandbagStack::Settings SandbagStack::readSettings(const std::string& text) {
  Settings s;
  const std::optional<Json::Value> root = scene_objects::readSettings(text);
  if (!root) return s;
  const Json::Value& j = *root;
  auto has = [&j](const char* key) { return j.isMember(key); };
  if (has("bagRows")) s.rows = scene_json::integer(j["bagRows"], s.rows);
  if (has("bagColumns")) s.columns = scene_json::integer(j["bagColumns"], s.columns);
  if (has("bagWidth")) s.width = positive(j["bagWidth"], s.width);
  if (has("bagHeight")) s.height = positive(j["bagHeight"], s.height);
  if (has("friction")) s.friction = nonNegative(j["friction"], s.friction);
  if (has("restitution")) s.restitution = nonNegative(j["restitution"], s.restitution);
  if (has("density")) s.density = positive(j["density"], s.density);
  if (has("textureFilename") && j["textureFilename"].isString()) s.texture = j["textureFilename"].asString();
  if (has("isBlack")) s.black = scene_json::boolean(j["isBlack"], s.black);
  if (has("isSquare")) s.square = scene_json::boolean(j["isSquare"], s.square);
  if (has("isCircle")) s.circle = scene_json::boolean(j["isCircle"], s.circle);
  if (has("isEmitter")) s.emitter = scene_json::boolean(j["isEmitter"], s.emitter);
  // Despite its key this is a wait in seconds between pieces: 2 drops one every two seconds, so a
  // larger number is slower.
  if (has("emissionRate")) s.emissionInterval = scene_json::number(j["emissionRate"], s.emissionInterval);
  // The time a touched bag takes to vanish. Parcels ignore it and use one second.
  if (has("lifeTime")) s.fadeTime = scene_json::number(j["lifeTime"], s.fadeTime);
  if (has("isRandomPile")) s.randomPile = scene_json::boolean(j["isRandomPile"], s.randomPile);
  if (has("hasTintColor")) s.tinted = scene_json::boolean(j["hasTintColor"], s.tinted);
  const std::array<std::pair<const char*, float*>, 8> colours = {{{"colorTintR", &s.tint.r},
                                                                  {"colorTintG", &s.tint.g},
                                                                  {"colorTintB", &s.tint.b},
                                                                  {"colorTintA", &s.tint.a},
                                                                  {"colorVarR", &s.variance.r},
                                                                  {"colorVarG", &s.variance.g},
                                                                  {"colorVarB", &s.variance.b},
                                                                  {"colorVarA", &s.variance.a}}};
  for (const auto& [key, field] : colours)
    if (has(key)) *field = scene_json::number(j[key], *field);
  if (has("addRows")) s.addRows = scene_json::integer(j["addRows"], s.addRows);
  if (has("maxAddRows")) s.maxAddRows = scene_json::integer(j["maxAddRows"], s.maxAddRows);
  return s;
}

SandbagStack* SandbagStack::createFromJson(PhysicsWorld* physicsWorld, WorldHost* layer, float sizeScale, float x,
                                           float y, std::string params) {
  const Settings s = readSettings(params);
  // Multiplied in 64 bits, since two large ints from a record could overflow and slip under the
  // limit. 9 rows of 4 make 36 and are refused.
  if (static_cast<std::int64_t>(s.rows) * s.columns > kMostPieces) {
    CCLog("SandbagStack: a pile of %d rows of %d is refused (at most %d pieces): %s", s.rows, s.columns, kMostPieces,
          params.c_str());
    return nullptr;
  }
  return create(physicsWorld, layer, s.rows, s.columns, s.width, s.height, s.friction, s.restitution, s.density,
                sizeScale, s.texture, s.black, s.square, s.emitter, s.emissionInterval, s.circle, s.fadeTime,
                s.randomPile, s.tinted, s.addRows, s.maxAddRows, x, y, s.tint, s.variance);
}

// Copies the settings, derives the scaled sizes, then builds. Everything addBag and addShape read
// must be set before build runs.
SandbagStack* SandbagStack::create(PhysicsWorld* physicsWorld, WorldHost* layer, int rows, int columns, float width,
                                   float height, float friction, float restitution, float density, float sizeScale,
                                   const std::string& texture, bool black, bool square, bool emitter,
                                   float emissionInterval, bool circle, float fadeTime, bool randomPile, bool tinted,
                                   int addRows, int maxAddRows, float x, float y, const ccColor4F& tint,
                                   const ccColor4F& variance) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* stack = new SandbagStack();
  stack->init();
  stack->autorelease();
  stack->physicsWorld = physicsWorld;
  stack->world = physicsWorld->world;
  stack->layer = layer;
  stack->identity.setSubtype(kSubtype);
  stack->rows = rows;
  stack->columns = columns;
  stack->friction = friction;
  stack->restitution = restitution;
  stack->texture = texture;
  stack->black = black;
  stack->square = square;
  stack->circle = circle;
  stack->emitter = emitter;
  stack->emissionInterval = emissionInterval;
  stack->fadeTime = fadeTime;
  stack->randomPile = randomPile;
  stack->tinted = tinted;
  stack->tint = tint;
  stack->variance = variance;
  stack->originX = x;
  stack->originY = y;

  // The texture name alone decides the kind of pile; parcels then differ in picture, sound, fade
  // and scoring.
  stack->parcels = texture.find("package") != std::string::npos;
  stack->holidayParcels = stack->parcels && holidayMode();
  // Parcels ignore the size scale. For bags it multiplies density as well as both sides, so a
  // scale of 2 gives four times the area and eight times the mass.
  stack->sizeScale = stack->parcels ? 1.0f : sizeScale;
  stack->pieceWidth = width * stack->sizeScale;
  stack->pieceHeight = height * stack->sizeScale;
  stack->density = density * stack->sizeScale;

  // The frames must be in the cache before build, because addBag makes parcel sprites by frame
  // name. If the batch node fails, the sprites hang on the stack itself.
  if (stack->parcels) {
    const std::string base = stack->holidayParcels ? "atlas/package" : "atlas/box";
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(resolvePlistFile(base, ".plist").c_str());
    stack->batchNode = CCSpriteBatchNode::create(resolvePlistFile(base, ".png").c_str());
    if (stack->batchNode) stack->addChild(stack->batchNode, 0);
  }

  // sandbagExtraRows is shared by the stacks that opt in, and each reads it before raising it.
  // From zero, with 4 rows, addRows 1 and maxAddRows 8, the first stack gets 4 rows and the next
  // 5.
  if (addRows != -1) {
    stack->rows += sandbagExtraRows;
    sandbagExtraRows += addRows;
    if (sandbagExtraRows > maxAddRows) stack->rows = maxAddRows;
  }
  stack->build();
  if (soundEnabled)
    CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(stack->parcels ? kParcelSound : kBagSound);
  return stack;
}

// Trims what the added rows, or a direct call to create, push past the limit: 12 rows of 3 make
// 36, so 32 / 3 leaves 10 rows and 30 pieces. Zero or negative counts build nothing.
void SandbagStack::build() {
  const int columnCount = std::min(columns, kMostPieces);
  int rowCount = rows;
  if (columnCount > 0 && static_cast<std::int64_t>(rows) * columnCount > kMostPieces) {
    rowCount = kMostPieces / columnCount;
    CCLog("SandbagStack: %d rows of %d are more than %d pieces; %d rows are built", rows, columnCount, kMostPieces,
          rowCount);
  }
  float columnOffset = 0.0f;
  for (int c = 0; c < columnCount; ++c) {
    float up = 0.0f;
    for (int r = 0; r < rowCount; ++r) {
      // Raised before the piece is placed, so the lowest centre sits one step above the origin:
      // 0.7, 1.4, 2.1 and so on for a height of 0.6.
      up += pieceHeight + kGap;
      addBag(pieceWidth, pieceHeight, originX + columnOffset, originY + up);
    }
    // A random pile stacks its columns nearly on top of each other; the
    // physics pushes them apart into a heap.
    columnOffset = randomPile ? static_cast<float>(gameRand() % 10) / 30.0f : columnOffset + pieceWidth + kGap;
  }
}

// Gives the body a circle, a six-sided bag or a box; square wins over circle. The returned fixture
// is what onBagHit later matches to find the piece.
b2Fixture* SandbagStack::addShape(b2Body* body, float w, float h) {
  b2FixtureDef def;
  def.friction = friction;
  def.restitution = restitution;
  def.density = density;
  def.isSensor = false;
  def.filter.categoryBits = kCategory;
  def.filter.maskBits = kMask;
  def.filter.groupIndex = 0;
  b2compat::setUserData(def, identity.record());
  if (!square && circle) {
    b2CircleShape shape;
    // The height plays no part in a circle.
    shape.m_radius = w / 2.0f;
    def.shape = &shape;
    return body->CreateFixture(&def);
  }
  std::vector<b2Vec2> outline;
  // Counter-clockwise, with points at mid-height and the flat edges drawn in by 0.1. A bag 0.6
  // high spans -0.2 to 0.2, while at 0.2 high both edges fall on zero and leave no area.
  if (!square)
    outline = {{-w / 2.0f, 0.0f},           {-0.3f * w, 0.1f - h / 2.0f}, {0.3f * w, 0.1f - h / 2.0f},
               {w / 2.0f, 0.0f},            {0.3f * w, h / 2.0f - 0.1f},  {-0.3f * w, h / 2.0f - 0.1f}};
  // A bag too flat for its rounded outline is a box.
  if (outline.empty() || b2compat::checkPolygon(outline) != b2compat::Error::none)
    outline = {{-w / 2.0f, -h / 2.0f}, {w / 2.0f, -h / 2.0f}, {w / 2.0f, h / 2.0f}, {-w / 2.0f, h / 2.0f}};
  b2compat::PolygonResult made = b2compat::addPolygon(body, def, outline, "sandbag");
  return made && !made.fixtures.empty() ? made.fixtures.front() : nullptr;
}

// Adds one piece at the given centre. An emitter first takes back a faded piece, and drops nothing
// when 32 exist and none is free; other stacks get a new body every time.
void SandbagStack::addBag(float w, float h, float x, float y) {
  if (emitter && freePieces.empty() && pieces.size() >= static_cast<std::size_t>(kMostPieces)) return;
  if (emitter && !freePieces.empty()) {
    Piece* piece = freePieces.back();
    freePieces.pop_back();
    piece->hit = false;
    piece->fade = 0.0f;
    piece->gone = false;
    // Moved and stopped while still disabled, so it rejoins the physics at the drop point and not
    // where it faded.
    if (piece->body) {
      piece->body->SetTransform(b2Vec2(x, y), 0.0f);
      piece->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      piece->body->SetAngularVelocity(0.0f);
      piece->body->SetEnabled(true);
    }
    if (piece->sprite) {
      piece->sprite->setOpacity(255);
      // Undoes the squash a touched parcel got; without this it would grow flatter with each
      // reuse.
      piece->sprite->setScaleX(piece->scaleX);
      piece->sprite->setScaleY(piece->scaleY);
    }
    if (parcels) {
      piece->fade = 1.0f;
      piece->parcelTimer = kParcelLife;
    }
    return;
  }

  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x, y);
  def.angle = 0.0f;
  def.linearDamping = 0.0f;
  def.angularDamping = 0.0f;
  def.gravityScale = 1.0f;
  def.allowSleep = true;
  def.awake = true;
  def.enabled = true;
  b2Body* body = world->CreateBody(&def);
  // All pieces carry the same identity, so a contact leads to the stack and the fixture then tells
  // which piece it was.
  b2compat::setUserData(body, identity.record());
  auto* piece = new Piece();
  piece->body = body;
  piece->fixture = addShape(body, w, h);

  // The picture is a fifth larger than the body: 1.44 across for a piece 1.2 wide.
  const float spriteW = kSpriteOversize * w;
  const float spriteH = kSpriteOversize * h;
  if (parcels) {
    const bool odd = gameRand() % 2 != 0;
    const char* frame = holidayParcels ? (odd ? "package.png" : "package_green.png")
                                       : (odd ? "box-cardboard.png" : "box-wooden.png");
    piece->sprite = PhysicsSprite::createWithFrame(frame, body, spriteW, spriteH);
  } else {
    piece->sprite = new PhysicsSprite();
    piece->sprite->initWithFile(texture.c_str(), body, spriteW, spriteH);
  }
  if (tinted && piece->sprite) {
    // Each channel is picked on its own around the tint: 0.8 with a variance of 0.1 lands between
    // 0.7 and 0.9, or 178 to 229 as a byte. Unclamped, 1.1 would give 280 and wrap to 24.
    const float v[4] = {std::clamp(spread() * variance.r + tint.r, 0.0f, 1.0f),
                        std::clamp(spread() * variance.g + tint.g, 0.0f, 1.0f),
                        std::clamp(spread() * variance.b + tint.b, 0.0f, 1.0f),
                        std::clamp(spread() * variance.a + tint.a, 0.0f, 1.0f)};
    piece->sprite->setColor(ccc3(channel(v[0]), channel(v[1]), channel(v[2])));
    piece->sprite->setOpacity(channel(v[3]));
  }
  if (piece->sprite) {
    // Kept as the unsquashed scale for later reuse.
    piece->scaleX = piece->sprite->getScaleX();
    piece->scaleY = piece->sprite->getScaleY();
    // Set after the tint, so black wins over its colour but keeps its opacity.
    if (black) piece->sprite->setColor(ccc3(0, 0, 0));
    if (batchNode)
      batchNode->addChild(piece->sprite, 0);
    else
      addChild(piece->sprite, 0);
    physicsWorld->addSprite(piece->sprite);
  }
  piece->fade = parcels ? 1.0f : 0.0f;
  piece->parcelTimer = kParcelLife;
  pieces.push_back(piece);
}

// Marks the piece and starts its fade without touching the body. A second touch is ignored, so it
// can't restart the fade or count twice; nor does a parcel count once its own time has run out.
void SandbagStack::onBagHit(b2Fixture* fixture) {
  auto it = std::find_if(pieces.begin(), pieces.end(), [fixture](const Piece* p) { return p->fixture == fixture; });
  if (it == pieces.end() || (*it)->hit) return;
  Piece* piece = *it;
  piece->hit = true;
  if (parcels) {
    if (piece->sprite) {
      piece->sprite->setScaleX(piece->sprite->getScaleX() * 1.2f);
      piece->sprite->setScaleY(piece->sprite->getScaleY() * 0.8f);
    }
    if (selectedStageIndex == stage_id::kFactory)
      achievementReporter().addAchievementStep(AchievementIds::TOTAL_PACKAGES);
    piece->fade = 1.0f;
  } else {
    // Above one second this is a delay first: with 3, the bag stays as it is for two seconds and
    // fades during the third.
    piece->fade = fadeTime;
  }
  if (soundEnabled && soundReady) playHitSound();
}

// One gate serves the whole stack, so a car hitting many pieces at once makes one thud.
void SandbagStack::playHitSound() {
  voices.play(parcels ? kParcelSound : kBagSound, 1.0f);
  soundReady = false;
  soundTimer = 0.0f;
}

// Ages the pieces, then the sound gate, then the emitter.
void SandbagStack::preFrameUpdate(double dtd) {
  CCNode::preFrameUpdate(dtd);
  const float dt = static_cast<float>(dtd);
  for (Piece* piece : pieces) {
    if (!piece->hit) {
      if (parcels) {
        piece->parcelTimer -= dt;
        // Acts like a touch without sound or score. The fade already stands at 1, so it begins on
        // the next frame.
        if (piece->parcelTimer < 0.0f) piece->hit = true;
      }
      continue;
    }
    if (piece->gone) continue;
    // Above 1 the product would not fit the opacity byte, so the sprite is left alone until the
    // last second.
    if (piece->fade <= 1.0f && piece->sprite)
      piece->sprite->setOpacity(static_cast<GLubyte>(std::max(0, static_cast<int>(piece->fade * 255.0f))));
    if (piece->fade > 0.0f) piece->fade -= dt;
    if (piece->fade <= 0.0f) {
      // Switched off here, in the frame, never inside the step's contacts.
      if (piece->body) piece->body->SetEnabled(false);
      // Stops later frames from handling the piece again, which would put it in freePieces twice.
      piece->gone = true;
      if (emitter) freePieces.push_back(piece);
    }
  }
  // After a sound the timer climbs past 0.2 seconds, and the frame after that opens the gate
  // again.
  if (soundTimer <= kSoundGap || soundReady)
    soundTimer += dt;
  else
    soundReady = true;
  // Kept outside the loop above, because addBag can grow pieces and that would invalidate the
  // loop's iterators.
  if (emitter) {
    emissionTimer += dt;
    if (emissionTimer > emissionInterval) {
      addBag(pieceWidth, pieceHeight, originX, originY);
      // Starts from zero, so a long frame drops one piece and not several. This also happens when
      // addBag had no room, so the next try waits a full interval.
      emissionTimer = 0.0f;
    }
  }
}

// Runs before the base class lets its children go, so the sprites can still be reached here.
SandbagStack::~SandbagStack() {
  const bool alive = scene_objects::worldAlive(world);
  for (Piece* piece : pieces) {
    if (piece->sprite) {
      if (alive)
        piece->sprite->releaseBody();  // also leaves the world's sprite list
      else
        piece->sprite->body = nullptr;
    }
    if (alive && piece->body) world->DestroyBody(piece->body);
    delete piece;
  }
  pieces.clear();
  // Only cleared: these pointers are also in pieces and were deleted there.
  freePieces.clear();
}
