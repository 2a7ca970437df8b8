/*
 * Turns an ObjectPlacement into a finished scene object. The builders pass parts of the placement
 * to one class's factory method and pack the result into a CreatedObject; the particle sensor's
 * returns a bare node instead. Creature builders check the scale first and finish in
 * creatureParts, which hangs the base image on the creature. When the class makes nothing, the
 * caller gets an empty record or a null node. ObjectFactory finds the builders by name once
 * registerSceneSpecialCreators has run.
 */
#include "objects/SceneSpecialCreators.h"

#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/BouncingBall.h"
#include "objects/CompoundObject.h"
#include "objects/MovingPlatform.h"
#include "objects/ParticleSensor.h"
#include "objects/SceneObjectSupport.h"
#include "objects/ScoreBoard.h"
#include "objects/VineBridge.h"
#include "objects/creatures/Crocodile.h"
#include "objects/creatures/Snake.h"
#include "objects/creatures/Spider.h"
#include "world/ObjectFactory.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneObjects.h"

using namespace cocos2d;

namespace {
constexpr float kBallFriction = 0.2f;
constexpr float kBallRestitution = 0.4f;
constexpr float kBallDensity = 0.3f;

// Null when the parent is of another node type, so a builder using this passes on either a scene
// node or null.
JsonObjectNode* sceneNodeOf(const ObjectPlacement& p) { return dynamic_cast<JsonObjectNode*>(p.parent); }

// Creature parts are sized by the scale: a scale that is not a positive
// number would make infinite densities.
bool usableScale(const ObjectPlacement& p, const char* kind) {
  // The comparison alone would let infinity through; NaN fails both tests.
  if (std::isfinite(p.scale) && p.scale > 0.0f) return true;
  CCLog("%s not built: scale %g is not positive", kind, static_cast<double>(p.scale));
  return false;
}

CreatedObject sceneParts(CCNode* node, PhysicsSprite* mainSprite, std::vector<b2Body*> bodies) {
  CreatedObject made;
  made.node = node;
  made.mainSprite = mainSprite;
  made.bodies = std::move(bodies);
  return made;
}

// The sprite serves twice: as a child, which the creature retains, and as the record's main
// sprite. A creature without a base sprite is still returned, with a null main sprite.
CreatedObject creatureParts(CCNode* creature, PhysicsSprite* baseSprite, std::vector<b2Body*> bodies) {
  // The base image is drawn as part of the creature.
  if (baseSprite) creature->addChild(baseSprite, 0);
  return sceneParts(creature, baseSprite, std::move(bodies));
}

CreatedObject buildBouncingBall(const ObjectPlacement& p) {
  // Image scale 2, placement scale 1.5 and size factor 1 give 3 at the normal tier and 1.5 at the
  // low one. Of the builders here, this one alone applies sizeFactor.
  const float size = p.image->scale * p.scale * p.sizeFactor * scene_objects::resolutionFactor();
  BouncingBall* ball = BouncingBall::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(), size,
                                                    kBallFriction, kBallRestitution, kBallDensity);
  if (!ball) return {};
  // The ball's sprite is attached here, after the null check; the platform builder below adds no
  // child itself.
  ball->addChild(ball->getSprite());
  return sceneParts(ball, ball->getSprite(), {});
}

CreatedObject buildMovingPlatform(const ObjectPlacement& p) {
  // Image scale 2 and placement scale 1.5 give height 3; an aspectScale of 4 then makes the other
  // extent 12. The resolution tier plays no part in this size.
  const float height = p.image->scale * p.scale;
  MovingPlatform* platform = MovingPlatform::createFromJson(sceneNodeOf(p), p.physicsWorld->world, p.body,
                                                            p.image->file.c_str(), height * p.image->aspectScale,
                                                            height, p.params);
  if (!platform) return {};
  return sceneParts(platform, platform->getSprite(), {});
}

CreatedObject buildScoreBoard(const ObjectPlacement& p) {
  // The low tier halves the height handed to the board: image scale 4 at placement scale 1 gives 2
  // instead of 4.
  const float scale = scene_objects::lowResolution() ? p.scale * 0.5f : p.scale;
  ScoreBoard* board = ScoreBoard::create(p.physicsWorld, p.image->file.c_str(), p.image->scale * scale);
  // A null board needs no check, as it is not dereferenced and simply becomes a null node in the
  // record.
  return sceneParts(board, nullptr, {});
}

CreatedObject buildCompoundObject(const ObjectPlacement& p) {
  // Takes the template's whole image list rather than the single base image, and gets null where
  // other builders pass a scene node.
  CompoundObject* object = CompoundObject::createFromJson(nullptr, p.physicsWorld->world, p.body, p.physicsWorld,
                                                          p.bodyTemplate->images, p.params);
  return sceneParts(object, nullptr, {});
}

CreatedObject buildCrocodile(const ObjectPlacement& p) {
  // Has to come before createFromJson, which already receives the scale for building the parts.
  if (!usableScale(p, "Crocodile")) return {};
  Crocodile* croc = Crocodile::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(), p.scale,
                                              p.image->scale, p.params);
  if (!croc) return {};
  // Lists the placement's own body next to the jaw body that the crocodile supplies, so the record
  // names both.
  return creatureParts(croc, croc->getBaseSprite(), {p.body, croc->getJawBody()});
}

CreatedObject buildSnake(const ObjectPlacement& p) {
  if (!usableScale(p, "Snake")) return {};
  Snake* snake = Snake::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(), p.scale,
                                       p.image->scale, p.params);
  if (!snake) return {};
  // The snake supplies its complete body list itself; unlike the other two creatures, p.body is
  // not added here.
  return creatureParts(snake, snake->getBaseSprite(), snake->sceneBodies());
}

CreatedObject buildSpider(const ObjectPlacement& p) {
  if (!usableScale(p, "Spider")) return {};
  Spider* spider = Spider::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(), p.scale,
                                          p.image->scale, p.params);
  if (!spider) return {};
  // The spider's body sprite takes the role that the base sprite has for the other creatures.
  return creatureParts(spider, spider->getBodySprite(), {p.body});
}

CreatedObject buildVineBridge(const ObjectPlacement& p) {
  // Passes the parent as it is, without the cast to JsonObjectNode, so any kind of parent node
  // reaches the bridge.
  VineBridge* bridge = VineBridge::createFromJson(p.parent, p.physicsWorld, p.body, p.params);
  return sceneParts(bridge, nullptr, {});
}

// The section owns the node, not the record.
CCNode* buildParticleSensor(const ObjectPlacement& p) {
  // Built from an origin and a vertex list instead of a ready body and image, unlike the builders
  // above.
  ParticleSensor* sensor = ParticleSensor::createFromJson(p.origin, p.vertices, p.physicsWorld, p.host, p.params);
  if (!sensor) CCLog("Particle sensor %s of section %d not built", p.name.c_str(), p.sectionIndex);
  return sensor;
}
}  // namespace

void registerSceneSpecialCreators() {
  ObjectFactory& factory = ObjectFactory::shared();
  factory.add("BouncingBall", buildBouncingBall);
  factory.add("MovingPlatform", buildMovingPlatform);
  factory.add("ScoreBoard", buildScoreBoard);
  factory.add("CompoundObject", buildCompoundObject);
  factory.add("Crocodile", buildCrocodile);
  factory.add("Snake", buildSnake);
  factory.add("Spider", buildSpider);
  factory.add("VineBridge", buildVineBridge);
  // This builder returns a plain node, so nodeCreator adapts it to the factory's signature; the
  // others already return a CreatedObject.
  factory.add("ParticleSensor", nodeCreator(buildParticleSensor));
}
