// Placing one object of a stage's scene file: body, base images (special
// object or plain sprite), secondary images and the pin.
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include <b2compat/b2compat.h>

#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "platform/JsonText.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneJson.h"
#include "world/scene/WorldSceneObjects.h"

using namespace cocos2d;
namespace sj = scene_json;

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

int resolutionTier() { return displayFacts().resolutionTier; }
// Images count half on the lowest resolution tier and full on the others.
float tierFactor() { return resolutionTier() == 0 ? 0.5f : 1.0f; }

// Out-of-range values are pulled in, 300 to 255 and -5 to 0, so the later cast to a byte cannot
// wrap.
int colourByte(const Json::Value& value) { return std::clamp(sj::integer(value, 255), 0, 255); }

// The first fragment of the table that the script contains, or "".
std::string kindOf(const std::string& script) {
  // The table's order decides when a script contains several fragments.
  for (const std::string& fragment : sceneObjectFragments())
    if (script.find(fragment) != std::string::npos) return fragment;
  return {};
}

// Logged once per kind: the object shows as a plain sprite until its class is there.
void reportMissingCreator(const std::string& kind) {
  static std::set<std::string> reported;
  if (reported.insert(kind).second)
    CCLog("No creator for scene objects of kind %s: they are placed as plain sprites", kind.c_str());
}

// Carries the image's angle and offset over to a sprite that a creator made. The offset uses the
// plain scale, without the tier factor of plainBaseSprite.
void setMainSprite(PhysicsSprite* sprite, const JsonObjectImage& image, float scale) {
  if (!sprite) return;
  sprite->angleOffset = image.angle;
  sprite->offset = ccp(image.centre.x * scale, image.centre.y * scale);
}

PhysicsSprite* plainBaseSprite(JsonObjectNode* node, const JsonObjectBody& body, const JsonObjectImage& image,
                               b2Body* made, float scale, const SceneObjectParams& params) {
  // Scene images ship without "_HD" variants, so only the low tier changes s.
  const float s = scale * tierFactor();
  PhysicsSprite* sprite = PhysicsSprite::create(image.file.c_str(), made, image.scale * s);
  if (image.repeatTexture && sprite->getTexture()) {
    const float k = tierFactor();
    // The rectangle may be larger than the texture, which then repeats: an aspectScale of 3 gives
    // 384 by 64, or 192 by 32 on the low tier. OpenGL ES 2 repeats only textures whose sides are
    // powers of two.
    sprite->setTextureRect(CCRect(0, 0, image.aspectScale * k * 128.0f, k * 64.0f));
    ccTexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
    sprite->getTexture()->setTexParameters(repeat);
  }
  // Mirrors the picture alone; the body keeps its shape.
  if (params.flip) sprite->setScaleX(-sprite->getScaleX());
  const bool keepsImageAngle = body.pinned &&
                               (selectedStageIndex == stage_id::kTrickTrack || selectedStageIndex == stage_id::kJungle);
  // A positive rotation replaces the image's angle and is not added to it: 90 becomes about 1.57
  // radians. Zero and negative values fall back to the image's angle, as do pinned bodies on the
  // two stages above.
  sprite->angleOffset = params.rotation > 0.0f && !keepsImageAngle ? params.rotation * kDegreesToRadians : image.angle;
  sprite->offset = ccp(image.centre.x * s, image.centre.y * s);
  sprite->setColor(ccc3(static_cast<GLubyte>(params.colorTintR), static_cast<GLubyte>(params.colorTintG),
                        static_cast<GLubyte>(params.colorTintB)));
  node->addSprite(sprite);
  return sprite;
}

// Secondary images hang on the same body by their anchor instead of an offset, and take neither
// tint, flip nor rotation from the parameters.
void addSecondarySprite(JsonObjectNode* node, const JsonObjectImage& image, b2Body* made, float scale) {
  const float s = scale * tierFactor();
  PhysicsSprite* sprite = PhysicsSprite::create(image.file.c_str(), made, image.scale * s);
  sprite->setAnchorPoint(image.anchor);
  sprite->angleOffset = image.angle;
  node->addSprite(sprite);
}

// Holds the body at (x, y) with a revolute joint to a static body made for the purpose, so it can
// turn without limit but not move away. A motor speed of zero leaves it turning freely, whatever
// the torque.
void pin(JsonObjectNode* node, b2World* world, b2Body* pinned, float x, float y, float torque, float motorSpeed) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(x, y);
  b2Body* anchor = world->CreateBody(&def);
  node->addBody(anchor);  // dies with the object, not with the run
  b2RevoluteJointDef joint;
  joint.Initialize(anchor, pinned, anchor->GetWorldCenter());
  joint.collideConnected = false;
  joint.enableLimit = false;
  joint.enableMotor = motorSpeed != 0.0f;
  joint.motorSpeed = motorSpeed;
  joint.maxMotorTorque = torque;
  world->CreateJoint(&joint);
}

}  // namespace

SceneObjectParams readSceneObjectParams(const std::string& text) {
  SceneObjectParams params;
  if (text.empty()) return params;
  std::optional<Json::Value> parsed = platform::parseJson(text);
  // The object test comes before the lookups because asking a JSON array for a named member is an
  // error. On a const value, a missing name reads as null and adds nothing.
  if (!parsed || !parsed->isObject()) return params;  // not JSON: as if empty
  const Json::Value& root = *parsed;
  params.noCollision = sj::boolean(root["noCollision"]);
  params.colorTintR = colourByte(root["colorTintR"]);
  params.colorTintG = colourByte(root["colorTintG"]);
  params.colorTintB = colourByte(root["colorTintB"]);
  params.rotation = sj::number(root["rotation"]);
  params.flip = sj::boolean(root["flip"]);
  return params;
}

// Makes the body, then the node that will own it, then a creator's parts or a plain sprite for
// each base image, then secondary sprites and the pin. The result is autoreleased: unless the
// caller adds it to a parent or retains it, it goes with the pool and destroys its bodies. Null
// without a template or a world.
JsonObjectNode* JsonObjectParser::createObject(const JsonObjectBody* body, PhysicsWorld* physicsWorld,
                                               float sizeFactor, float x, float y, const std::string& paramsText,
                                               float scale, float motorSpeed) {
  if (!body || !physicsWorld || !physicsWorld->world) return nullptr;
  b2World* world = physicsWorld->world;
  const SceneObjectParams params = readSceneObjectParams(paramsText);
  const bool bouncingBall = body->script.find("BouncingBall") != std::string::npos;
  // Only the bouncing ball's body takes the size factor: scale 0.5 and factor 2 give 1. Creators
  // receive the factor in the placement and apply it themselves or not.
  b2Body* made = createBody(body, world, params.noCollision, x, y, bouncingBall ? scale * sizeFactor : scale);
  JsonObjectNode* node = JsonObjectNode::create(world);

  const std::string kind = kindOf(body->script);
  bool compound = false;
  bool bodyListed = false;
  PhysicsSprite* pinnable = nullptr;
  for (const JsonObjectImage& image : body->images) {
    if (!image.base) continue;
    if (!kind.empty() && ObjectFactory::shared().has(kind)) {
      ObjectPlacement placement;
      placement.parent = node;
      placement.physicsWorld = physicsWorld;
      placement.body = made;
      placement.bodyTemplate = body;
      // The placement points at the template's own image, so it is good only as long as the
      // template lives.
      placement.image = &image;
      placement.scale = scale;
      placement.sizeFactor = sizeFactor;
      placement.position = ccp(x, y);
      placement.params = paramsText;
      CreatedObject parts = ObjectFactory::shared().create(kind, placement);
      if (!parts.node) {
        // Nothing made: the body stays, as a plain scene body of the object.
        node->addBody(made);
        bodyListed = true;
        continue;
      }
      if (kind == "BouncingBall" || kind == "MovingPlatform" || kind == "Spider") setMainSprite(parts.mainSprite, image, scale);
      // These two kinds are positioned through their node, which starts at the parent's origin
      // otherwise.
      if (kind == "ScoreBoard" || kind == "CompoundObject") parts.node->setPosition(ccp(x, y));
      if (kind == "CompoundObject") {
        parts.node->setScale(scale);
        compound = true;
      }
      // A scoreboard's or compound object's template body is nobody's part:
      // listing it keeps it from outliving the object.
      if (kind == "ScoreBoard" || kind == "CompoundObject" || kind == "VineBridge") parts.bodies.push_back(made);
      node->addChild(parts.node);
      // addBody skips null and repeated entries, so a creator may list the template body as well.
      for (b2Body* owned : parts.bodies) node->addBody(owned);
      // With several base images the last suitable sprite is the one that gets pinned. The three
      // kinds named here do not offer one.
      if (parts.mainSprite && kind != "ScoreBoard" && kind != "CompoundObject" && kind != "VineBridge")
        pinnable = parts.mainSprite;
      continue;
    }
    if (!kind.empty()) reportMissingCreator(kind);
    pinnable = plainBaseSprite(node, *body, image, made, scale, params);
  }
  // A compound object shows only what its creator built, so the template's secondary images are
  // left out.
  if (!compound) {
    for (const JsonObjectImage& image : body->images)
      if (!image.base) addSecondarySprite(node, image, made, scale);
  }
  // Pinning needs a sprite that has a body, since the joint attaches to the sprite's body, which a
  // creator may have chosen itself.
  if (body->pinned && pinnable && pinnable->body) pin(node, world, pinnable->body, x, y, body->motorTorque, motorSpeed);
  // A body that no sprite and no list holds would outlive the object.
  if (!bodyListed) {
    // ownedBodies also covers bodies held through sprites, which the plain body list does not
    // show.
    const std::vector<b2Body*> owned = node->ownedBodies();
    if (std::find(owned.begin(), owned.end(), made) == owned.end()) node->addBody(made);
  }
  return node;
}
