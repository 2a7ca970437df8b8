#include "objects/Pit.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/AssetVariant.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "foundation/VertexBuffer.h"
#include "vehicles/core/PlayerCar.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr int kZOrder = 4;
constexpr int kEmitterZOrder = 4;
constexpr float kSurfaceDrop = 0.25f;
constexpr float kSensorFriction = 0.2f;
// The Geiger counter falls silent this far from the pit (rate 12 - d/2).
constexpr float kGeigerRateNear = 12.0f;
constexpr float kGeigerVolume = 0.6f;
constexpr const char* kGeigerSound = "audio/geiger.ogg";

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e6f; }

const char* refusal(PhysicsWorld* physicsWorld, float step, float depth, float startX, float startY, float endX,
                    float endY) {
  if (!physicsWorld || !physicsWorld->world) return "no physics world";
  if (!sane(step) || step <= 0.0f) return "column step is not positive";
  if (!sane(depth)) return "depth is not a number";
  if (!sane(startX) || !sane(startY) || !sane(endX) || !sane(endY)) return "an end is not a number";
  if (endX - startX < step) return "narrower than one column";
  return nullptr;
}

int resolutionTier() { return displayFacts().resolutionTier; }
}  // namespace

Pit::Liquid Pit::liquidFor(int type) {
  switch (type) {
    case 1: return {"mud", nullptr, false, false};
    case 2: return {"lava", "lavasteam.plist", false, false};
    case 3: return {"water", nullptr, selectedStageIndex == stage_id::kSeasons, false};
    case 4: return {"nuclear-slime", "nuclear-toxicgas.plist", true, true};
    case 5: return {"nuclear-slime-deadly", "nuclear-toxicgas.plist", true, true};
    case 6: return {"water", nullptr, true, false};
    case 7: return {"water", "pit-acid-gas.plist", true, false};
    case 8: return {"toxic-oil", "factory-deadlyoil.plist", true, false};
    case 9: return {"lava", "lavasteam.plist", true, false};
    default: return {};
  }
}

float Pit::liquidScaleFor(int type, float depth) {
  switch (type) {
    case 1: return 2.0f;
    case 2: return 1.5f;
    case 3: return selectedStageIndex == stage_id::kSeasons ? depth : 1.0f;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: return depth;
    default: return 1.0f;
  }
}

Pit* Pit::create(int liquidType, CCNode* parent, PhysicsWorld* physicsWorld, WorldHost* layer, float step,
                 const char* textureName, float depth, float startX, float startY, float endX, float endY) {
  const Liquid liquid = liquidFor(liquidType);
  const char* name = textureName && *textureName ? textureName : liquid.texture;
  const char* why = refusal(physicsWorld, step, depth, startX, startY, endX, endY);
  if (!why && !name) why = "the liquid type has no picture and none was given";
  if (why) {
    CCLog("Pit of liquid %d from (%g, %g) to (%g, %g) not built: %s", liquidType, static_cast<double>(startX),
          static_cast<double>(startY), static_cast<double>(endX), static_cast<double>(endY), why);
    return nullptr;
  }

  auto* pit = new Pit();
  pit->autorelease();
  pit->initSpan(CCPoint(startX, startY), CCPoint(endX, endY));
  pit->liquidType = liquidType;
  pit->parentNode = parent;
  pit->world = physicsWorld->world;
  pit->layer = layer;
  pit->step = step;
  pit->depth = depth;
  pit->width = endX - startX;
  pit->centreX = (startX + endX) * 0.5f;
  pit->_setZOrder(kZOrder);
  if (liquidType == 5) pit->identity.setSubtype(kDeadlySubtype);

  pit->texture = CCTextureCache::sharedTextureCache()->addImage(resolveTextureFile(name).c_str());
  if (pit->texture) {
    pit->texture->retain();
    pit->texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  } else {
    CCLog("Pit: no liquid picture %s", name);
  }
  pit->program = CCShaderCache::sharedShaderCache()->programForKey("pit_shader");
  if (pit->program) {
    pit->locationT = pit->program->getUniformLocation("t");
    pit->locationT2 = pit->program->getUniformLocation("t2");
  }
  pit->addSensor();
  if (liquid.emitter) pit->addEmitter(liquid.emitter);
  return pit;
}

void Pit::addSensor() {
  const float scale = getLiquidScale();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(startPoint.x + width * 0.5f + 0.5f, startPoint.y - (scale + 0.5f) * 0.5f);
  b2Body* body = world->CreateBody(&def);
  identity.claim(body);
  b2PolygonShape box;
  box.SetAsBox(width * 0.5f, scale * 0.5f);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.isSensor = true;
  fixture.friction = kSensorFriction;
  fixture.restitution = 0.0f;
  fixture.density = 0.0f;
  fixture.filter.categoryBits = kCategory;
  fixture.filter.maskBits = kMask;
  body->CreateFixture(&fixture);
  sensors.push_back(body);
}

void Pit::addEmitter(const char* plist) {
  emitter = CCParticleSystemQuad::create(plist);
  if (!emitter) {
    CCLog("Pit: no emitter %s", plist);
    return;
  }
  emitter->setPaused(false);
  emitter->initTexCoordsWithRect(CCRect(0.0f, 0.0f, 128.0f, 16.0f));
  emitter->setScaleY(0.1f);
  // Lets out over the whole surface, the wider the pit the more.
  emitter->setPosition(ccp(centreX, getSurfaceY()));
  emitter->setSourcePosition(CCPointZero);
  const float size = resolutionTier() == 0 ? 2.0f : liquidType == 2 ? 4.0f : 8.0f;
  emitter->setStartSize(size);
  emitter->setPosVar(ccp(width - 4.0f, 0.0f));
  emitter->setEmissionRate(width - 3.0f);
  if (liquidType == 5) emitter->setStartColor(ccc4f(0.55f, 1.0f, 0.2f, 0.5f));
  if (liquidType == 7) emitter->setStartColor(ccc4f(0.8f, 1.0f, 0.55f, 0.45f));
  addChild(emitter, kEmitterZOrder);
}

Pit::~Pit() {
  if (b2compat::World::find(world))
    for (b2Body* body : sensors) world->DestroyBody(body);
  sensors.clear();
  vertexBuffer.reset();
  if (texture) texture->release();
  texture = nullptr;
}

float Pit::getLiquidScale() { return liquidScaleFor(liquidType, depth); }

void Pit::setPaused(bool value) {
  paused = value;
  if (emitter) emitter->setPaused(value);
}

float Pit::bottomAt(float x, float surfaceY) const {
  float bottom = surfaceY - depth;
  // The strip is drawn half a unit right of the ground it covers, as the road is.
  if (!liquidFor(liquidType).flatBottom && layer) bottom = layer->getTerrainHeight(x - 0.5f, false, false);
  return bottom > surfaceY ? surfaceY : bottom;
}

void Pit::buildMesh() {
  segments = static_cast<int>(width / step);
  if (segments < 1) segments = 1;
  const int wanted = 2 * segments + 2;
  if (vertexBuffer && vertexCount != wanted) vertexBuffer.reset();
  vertexCount = wanted;
  if (!vertexBuffer) {
    vertexBuffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(vertexCount));
    vertexBuffer->addAttribute(kCCVertexAttrib_Position, 3);
    vertexBuffer->addAttribute(kCCVertexAttrib_TexCoords, 2);
    vertexBuffer->allocate();
    bufferNames.markCurrent();
  }
  const float dx = width / static_cast<float>(segments);
  const float du = 1.0f / static_cast<float>(segments);
  const float surfaceY = getSurfaceY();
  const float textureDepth = getLiquidScale() - kSurfaceDrop;
  for (int c = 0; c <= segments; ++c) {
    // The last column lies exactly on the end, whatever the rounding.
    const float x = c == segments ? endPoint.x + 0.5f : startPoint.x + 0.5f + static_cast<float>(c) * dx;
    const float u = static_cast<float>(c) * du;
    float* top = vertexBuffer->vertex(static_cast<std::size_t>(2 * c));
    top[0] = x;
    top[1] = surfaceY;
    top[2] = 0.0f;
    top[3] = u;
    top[4] = 0.0f;
    const float bottomY = bottomAt(x, surfaceY);
    float* bottom = vertexBuffer->vertex(static_cast<std::size_t>(2 * c + 1));
    bottom[0] = x;
    bottom[1] = bottomY;
    bottom[2] = 0.0f;
    bottom[3] = u;
    bottom[4] = textureDepth != 0.0f ? (surfaceY - bottomY) / textureDepth : 0.0f;
  }
  sendStrip();
}

void Pit::uploadVertexBuffers() {
  if (vertexBuffer) sendStrip();  // else made on the first frame
}

void Pit::sendStrip() {
  bufferNames.send(vertexBuffer.get());
  bufferNames.markCurrent();
}

void Pit::onScreenResize(const CCSize& size) {
  buildMesh();
  GameComponent::onScreenResize(size);
}

void Pit::preFrameUpdate(double dt) {
  const float d = static_cast<float>(dt);
  phaseT2 += d;
  if (phaseT2 >= 1.0f) phaseT2 -= 1.0f;
  phaseT += d * 0.5f;
  if (phaseT >= 1.0f) phaseT -= 1.0f;
  if (!vertexBuffer) buildMesh();

  PlayerCar* car = layer ? layer->runVehicle() : nullptr;
  if (liquidFor(liquidType).geiger && car) {
    const float x = car->getPosition(false).x;
    float rate = kGeigerRateOver;
    if (!(startPoint.x < x && x < endPoint.x)) {
      const float distance = x <= startPoint.x ? startPoint.x - x : x - endPoint.x;
      rate = std::max(0.0f, kGeigerRateNear - distance * 0.5f);
    }
    geigerTimer -= rate * d;
    if (geigerTimer < 0.0f) {
      if (soundEnabled)
        CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(kGeigerSound, false, kGeigerVolume, 1.0f);
      geigerTimer = 1.0f;
    }
  }
  GameComponent::preFrameUpdate(dt);
}

void Pit::draw() {
  if (!program || !vertexBuffer || !texture) return;
  program->use();
  program->setUniformForModelViewProjectionMatrix();
  program->setUniformLocationWith1f(locationT, phaseT);
  program->setUniformLocationWith1f(locationT2, phaseT2);
  GLint source = GL_ONE;
  GLint destination = GL_ONE_MINUS_SRC_ALPHA;
  glGetIntegerv(GL_BLEND_SRC_RGB, &source);
  glGetIntegerv(GL_BLEND_DST_RGB, &destination);
  ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ccGLBindTexture2D(texture->getName());
  vertexBuffer->bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, vertexCount);
  vertexBuffer->unbind();
  ccGLBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
}
