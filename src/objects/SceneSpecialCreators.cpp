#include "objects/SceneSpecialCreators.h"

#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/BouncingBall.h"
#include "objects/CompoundObject.h"
#include "objects/MovingPlatform.h"
#include "objects/ParticleSensor.h"
#include "objects/SceneObjectCreators.h"
#include "objects/SceneObjectSupport.h"
#include "objects/ScoreBoard.h"
#include "objects/SectionObjectCreators.h"
#include "objects/VineBridge.h"
#include "objects/creatures/Crocodile.h"
#include "objects/creatures/Snake.h"
#include "objects/creatures/Spider.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneObjects.h"

using namespace cocos2d;

namespace {
constexpr float kBallFriction = 0.2f;
constexpr float kBallRestitution = 0.4f;
constexpr float kBallDensity = 0.3f;

JsonObjectNode* sceneNodeOf(const ScenePlacement& p) { return dynamic_cast<JsonObjectNode*>(p.node); }

// Creature parts are sized by the scale: a scale that is not a positive
// number would make infinite densities.
bool usableScale(const ScenePlacement& p, const char* kind) {
  if (std::isfinite(p.scale) && p.scale > 0.0f) return true;
  CCLog("%s not built: scale %g is not positive", kind, static_cast<double>(p.scale));
  return false;
}

void fill(const char* fragment, SceneObjectCreator creator) {
  if (!hasSceneObjectCreator(fragment)) registerSceneObjectCreator(fragment, std::move(creator));
}

SceneObjectParts creatureParts(CCNode* creature, PhysicsSprite* baseSprite, std::vector<b2Body*> bodies) {
  // The base image is drawn as part of the creature.
  if (baseSprite) creature->addChild(baseSprite, 0);
  return SceneObjectParts{creature, baseSprite, std::move(bodies)};
}
}  // namespace

void registerSceneSpecialCreators() {
  fill("BouncingBall", [](const ScenePlacement& p) -> SceneObjectParts {
    const float size = p.image->scale * p.scale * p.sizeFactor * scene_objects::resolutionFactor();
    BouncingBall* ball = BouncingBall::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(),
                                                      size, kBallFriction, kBallRestitution, kBallDensity);
    if (!ball) return {};
    ball->addChild(ball->getSprite());
    return SceneObjectParts{ball, ball->getSprite(), {}};
  });
  fill("MovingPlatform", [](const ScenePlacement& p) -> SceneObjectParts {
    const float height = p.image->scale * p.scale;
    MovingPlatform* platform = MovingPlatform::createFromJson(sceneNodeOf(p), p.physicsWorld->world, p.body,
                                                              p.image->file.c_str(), height * p.image->aspectScale,
                                                              height, p.params);
    if (!platform) return {};
    return SceneObjectParts{platform, platform->getSprite(), {}};
  });
  fill("ScoreBoard", [](const ScenePlacement& p) -> SceneObjectParts {
    const float scale = scene_objects::lowResolution() ? p.scale * 0.5f : p.scale;
    ScoreBoard* board = ScoreBoard::create(p.physicsWorld, p.image->file.c_str(), p.image->scale * scale);
    return SceneObjectParts{board, nullptr, {}};
  });
  fill("CompoundObject", [](const ScenePlacement& p) -> SceneObjectParts {
    CompoundObject* object = CompoundObject::createFromJson(nullptr, p.physicsWorld->world, p.body, p.physicsWorld,
                                                            p.bodyTemplate->images, p.params);
    return SceneObjectParts{object, nullptr, {}};
  });
  fill("Crocodile", [](const ScenePlacement& p) -> SceneObjectParts {
    if (!usableScale(p, "Crocodile")) return {};
    Crocodile* croc = Crocodile::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(),
                                                p.scale, p.image->scale, p.params);
    if (!croc) return {};
    return creatureParts(croc, croc->getBaseSprite(), {p.body, croc->getJawBody()});
  });
  fill("Snake", [](const ScenePlacement& p) -> SceneObjectParts {
    if (!usableScale(p, "Snake")) return {};
    Snake* snake = Snake::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(), p.scale,
                                         p.image->scale, p.params);
    if (!snake) return {};
    return creatureParts(snake, snake->getBaseSprite(), snake->sceneBodies());
  });
  fill("Spider", [](const ScenePlacement& p) -> SceneObjectParts {
    if (!usableScale(p, "Spider")) return {};
    Spider* spider = Spider::createFromJson(sceneNodeOf(p), p.physicsWorld, p.body, p.image->file.c_str(), p.scale,
                                            p.image->scale, p.params);
    if (!spider) return {};
    return creatureParts(spider, spider->getBodySprite(), {p.body});
  });
  fill("VineBridge", [](const ScenePlacement& p) -> SceneObjectParts {
    VineBridge* bridge = VineBridge::createFromJson(p.node, p.physicsWorld, p.body, p.params);
    return SceneObjectParts{bridge, nullptr, {}};
  });

  if (!hasSectionObjectCreator("ParticleSensor")) {
    registerSectionObjectCreator("ParticleSensor", [](const SectionObjectPlacement& p) -> CreatedObject {
      ParticleSensor* sensor = ParticleSensor::createFromJson(p.origin, p.vertices, p.physicsWorld, p.layer, p.params);
      if (!sensor) {
        CCLog("Particle sensor %s of section %d not built", p.name.c_str(), p.sectionIndex);
        return {};
      }
      return CreatedObject{sensor, nullptr};  // the section owns the node, not the record
    });
  }
}
