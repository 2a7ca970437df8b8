// Stage treatment of the car's sprites, the tint list, wheel dust and the
// emitters the base car owns (hazard smoke, nitro flames).
#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/BoosterStock.h"
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/StageIds.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "world/Stage.h"

using cocos2d::CCParticleSystemQuad;
using cocos2d::CCPoint;
using cocos2d::ccc4f;

namespace {
// The contact masks are tested with this as a bit, not compared as a whole, because one mask can
// hold the types of several objects touched in the same step.
constexpr int kTerrainBit = 64;
constexpr int kHovercraft = 26;
constexpr int kBigMonster = 28;
constexpr int kMudPoolTerrain = 4;

// Returns null when the effect cannot be created, so callers check before tuning it. With a layer
// the emitter becomes its child, and the layer then keeps it alive.
CCParticleSystemQuad* makeEmitter(const char* file, cocos2d::CCNode* layer, int z) {
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::create(file);
  if (!emitter) return nullptr;
  emitter->setSetupFlag(true);
  emitter->setPaused(false);
  if (layer) layer->addChild(emitter, z);
  return emitter;
}
}  // namespace

void PlayerCar::createHazardEmitter() {
  if (!stage || !spriteLayer) return;
  if (stage->isToxic()) {
    hazardEmitter = makeEmitter("toxic.plist", spriteLayer, 3);
    if (hazardEmitter) {
      hazardEmitter->setSourcePosition(CCPoint(0.0f, 0.5f));
      hazardEmitter->setStrength(0.5f);
      hazardEmitter->setStartColor(ccc4f(0, 1, 0, 0.7f));
      hazardEmitter->setEndColor(ccc4f(0, 1, 0, 0));
      hazardEmitter->setEmissionRate(1.0f);
    }
  }
  if (stage->getGameMode() == 1) {
    hazardEmitter = makeEmitter("acid-smoke.plist", spriteLayer, 3);
    if (hazardEmitter) {
      hazardEmitter->setSourcePosition(CCPoint(0.0f, 0.5f));
      hazardEmitter->setStartColor(ccc4f(0.2f, 0.6f, 0.8f, 0.7f));
      hazardEmitter->setEndColor(ccc4f(1.0f, 1.0f, 2.0f, 0.0f));  // blue above 1 on purpose
      // Rate 0 creates the smoke silent, and nothing shows until the rate is raised. The toxic
      // emitter above starts at 1 instead.
      hazardEmitter->setEmissionRate(0.0f);
    }
  }
}

// Both flames are made in advance at rate 0, so firing the nitro only needs a higher rate. Without
// a layer or boosters the two slots are left as they were.
void PlayerCar::createNitroEffect() {
  // Flames only for players who own boosters.
  if (!spriteLayer || boosterCount() <= 0) return;
  nitroEmitters[0] = makeEmitter("nitro-particles-03.plist", spriteLayer, 0);
  nitroEmitters[1] = makeEmitter("nitro-particles-04.plist", spriteLayer, 0);
  for (auto* flames : nitroEmitters)
    if (flames) flames->setEmissionRate(0.0f);
}

// The linear search keeps each sprite in the list once, however often it is registered.
void PlayerCar::addToTintList(cocos2d::CCSprite* sprite) {
  if (std::find(tintSprites.begin(), tintSprites.end(), sprite) == tintSprites.end()) tintSprites.push_back(sprite);
}

void PlayerCar::treatRegisteredSprite(cocos2d::CCSprite* sprite, bool edgeGlowParams) {
  // The register methods call this after their own game mode 1 blackening, so on a headlight stage
  // this grey replaces the black.
  if (stage && stage->hasHeadlights()) sprite->setColor(cocos2d::ccc3(100, 100, 100));
  if (stage && stage->getStageId() == stage_id::kNeon) {
    auto* glow = cocos2d::CCShaderCache::sharedShaderCache()->programForKey("postproc_edgeglow_shader");
    if (glow) {
      if (edgeGlowParams) {
        // The program has to be bound before the uniform is written, as OpenGL writes uniforms to
        // the program in use. The value, 1/64 on both axes, stays in the shared program, so it
        // holds for each sprite drawn with it.
        glow->use();
        glow->setUniformLocationWith2f(glow->getUniformLocationForName("u_params"), 0.015625f, 0.015625f);
      }
      sprite->setShaderProgram(glow);
    }
  }
}

void PlayerCar::registerBodySprite(cocos2d::CCSprite* sprite) {
  if (!sprite) return;
  if (stage && stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
  // The first argument picks the dirt list: 0 for the body, 1 for wheels, 2 for driver parts and 3
  // for the simple sprites.
  if (dirtEnabled || pumpkinDirtEnabled) addDirtTarget(0, sprite);
  treatRegisteredSprite(sprite, true);
}

void PlayerCar::registerWheelSprite(cocos2d::CCSprite* sprite) {
  if (!sprite) return;
  if (stage && stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
  if (dirtEnabled || pumpkinDirtEnabled) addDirtTarget(1, sprite);
  treatRegisteredSprite(sprite, true);
}

void PlayerCar::registerDirtSprite(PhysicsSprite* sprite) {
  if (!sprite) return;
  if (stage && stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
  const bool driverPart = isDriverPart(sprite);
  // The train flag lets in driver parts only, while the other two flags let in any sprite passed
  // here. The dirt path also fills the tint list, so a hazard stage with dirt enabled still has
  // its sprites to tint.
  if (dirtEnabled || (trainDirtEnabled && driverPart) || pumpkinDirtEnabled) {
    addDriverDirtTarget(sprite);
  } else if (hazardStage) {
    // Driver parts are what the toxic and acid pits tint.
    addToTintList(sprite);
  }
  treatRegisteredSprite(sprite, false);
}

void PlayerCar::addDriverDirtTarget(cocos2d::CCSprite* sprite) {
  addToTintList(sprite);
  // Comparing sizes shows whether addDirtTarget really appended. If it did not, the stored part
  // indices stay as they are; if the list held two entries before, the new sprite's index is 2.
  const std::size_t before = dirtTargets[2].size();
  addDirtTarget(2, sprite);
  if (dirtTargets[2].size() == before) return;
  const int index = static_cast<int>(before);
  // This order must match driverPartIndex. The match is by pointer, so a part's member has to be
  // assigned before its sprite is registered, or its index is never recorded.
  const cocos2d::CCSprite* parts[driverPartCount] = {headSprite, torsoSprite, lampSprite, hatSprites[0],
                                                     hatSprites[1], beardSprites[0], beardSprites[1]};
  for (int part = 0; part < driverPartCount; ++part)
    if (parts[part] == sprite) driverPartIndex[part] = index;
}

void PlayerCar::registerDirtSpriteSimple(cocos2d::CCSprite* sprite) {
  if (!sprite) return;
  if (stage && stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
  if (dirtEnabled || pumpkinDirtEnabled) addDirtTarget(3, sprite);
  treatRegisteredSprite(sprite, false);
}

// Works out how fast the wheel slips over the ground, then sets the emitter's rate, throw and
// colour from it. Terrain kind 2 has a branch of its own; the other kinds share the code after it.
void PlayerCar::updateWheelEffects(CCParticleSystemQuad* emitter, b2Body* wheel, int contacts, float radius,
                                   float yOffset) {
  if (!wheel || !stage) return;
  const b2Vec2 velocity = wheel->GetLinearVelocity();
  const float v = velocity.x > 0.0f ? -velocity.Length() : velocity.Length();
  // Slip is rim speed minus travel speed, both negative when driving right. With radius 0.4 at
  // speed 5, a spin of -12.5 gives 0 (pure rolling), while -20 gives -8 + 5 = -3, which throws the
  // dust backwards.
  float skid = std::clamp(wheel->GetAngularVelocity() * radius - v, -6.0f, 6.0f);
  float threshold = 0.2f;
  const bool hovercraft = vehicleIndex == kHovercraft;
  if (hovercraft) {
    // For this vehicle wheel spin is ignored and travel speed stands in for slip: moving right at
    // 10 gives -3.
    skid = std::clamp(0.3f * v, -6.0f, 6.0f);
    threshold = 0.01f;
  }
  const float speed = std::fabs(skid);
  const bool inLiquid = (contacts & kLiquidBit) != 0;
  const int kind = stage->getTerrainKind();
  if (!emitter) {
    // No dust to show, but a skidding wheel still throws mud onto the car.
    if (dirtEnabled && (contacts & (kTerrainBit | kLiquidBit)) && speed > 1.0f) addDirt(0, 1, 5, false);
    return;
  }
  auto jitter = [](float m) { return static_cast<float>(gameRand() % 200 - 100) * m * 0.01f; };
  auto spin = [emitter](int range) {
    const float start = static_cast<float>(gameRand() % 1000);
    emitter->setStartSpin(start);
    // The end spin lies within half the range of the start, so particles turn only slightly. The
    // range must not be 0 because of the modulo.
    emitter->setEndSpin(start - static_cast<float>(range / 2) + static_cast<float>(gameRand() % range));
  };
  if (kind == 2) {
    // Only solid terrain counts here; a wheel touching nothing but liquid stops the dust.
    if (!(contacts & kTerrainBit) || speed <= 0.1f) {
      emitter->setEmissionRate(0.0f);
      return;
    }
    emitter->setPosition(CCPoint(wheel->GetPosition().x, wheel->GetPosition().y + yOffset));
    const float m = throttleState == 0 ? 0.3f : 1.0f;
    emitter->setEmissionRate(25.0f);
    emitter->setBaseVelocity(CCPoint((jitter(m) * 0.25f + 0.45f) * m * skid * 1.75f + 0.5f * velocity.x + jitter(m),
                                     0.5f * velocity.y + jitter(m)));
    spin(20);
    // Opacity grows with slip: invisible up to 0.2, half at 1.2 and full from 2.2.
    emitter->setStartColor(ccc4f(1, 1, 1, std::clamp((speed - 0.2f) * 0.5f, 0.0f, 1.0f)));
    return;
  }
  if (kind < 0 || kind > 7) return;
  // These limits also replace the hovercraft's own, so on kind 3 it needs 0.015 rather than 0.01.
  if (kind == 3) threshold = 0.015f;
  if (kind == 4 || kind == 7) threshold = 0.01f;
  if (!(contacts & (kTerrainBit | kLiquidBit)) || speed <= threshold) {
    emitter->setEmissionRate(0.0f);
    return;
  }
  emitter->setPosition(CCPoint(wheel->GetPosition().x, wheel->GetPosition().y + yOffset));
  emitter->setEmissionRate(20.0f);
  float m = (throttleState == 0 && !hovercraft) ? 0.3f : 1.0f;
  // Comes after the throttle factor and overrides it: on solid ground of these kinds the spray is
  // strong even when coasting.
  if (!inLiquid && (kind == 4 || kind == 7)) {
    m = 1.3f;
    emitter->setEmissionRate(60.0f);
  }
  if (inLiquid) {
    if (vehicleIndex == kBigMonster) emitter->setEmissionRate(60.0f);
    // Has the last word on the factor, so this liquid is thrown weakly even at full throttle.
    if (stage->getLiquidKind() == 1) m = 0.3f;
  }
  // A skidding wheel throws mud onto the car.
  if (speed > 1.0f && dirtEnabled) addDirt(0, 1, 5, false);
  // The particles inherit all of the wheel's horizontal speed but a quarter of its vertical speed.
  // The constant 4.5 always lifts them: a slip of 2 with factor 1 gives 0.9 + 4.5 = 5.4 upwards
  // before jitter.
  emitter->setBaseVelocity(CCPoint(velocity.x + m * skid * 1.75f + jitter(m),
                                   0.25f * velocity.y + 0.45f * speed * m + 4.5f + jitter(m)));
  spin(20);
  // Colour by ground: the fade-in threshold differs from the emission one.
  auto alpha = [speed](float from) { return std::clamp((speed - from) * 0.5f, 0.0f, 1.0f); };
  // Equal start and end colours keep a particle from fading or changing hue during its life.
  auto both = [emitter](const cocos2d::ccColor4F& c) {
    emitter->setStartColor(c);
    emitter->setEndColor(c);
  };
  const int id = stage->getStageId();
  if (kind == 0) {
    if (stage->hasHeadlights()) {
      emitter->setStartColor(ccc4f(0.5f, 0.5f, 0.5f, alpha(0.2f)));
    } else if (id == stage_id::kBootCamp) {
      both(inLiquid ? ccc4f(0.2353f, 0.6f, 0.8157f, alpha(0.015f)) : ccc4f(0.4706f, 0.4f, 0.1176f, alpha(0.015f)));
    } else {
      emitter->setStartColor(ccc4f(1, 1, 1, alpha(0.2f)));
    }
  } else if (kind == 3 || kind == 4) {
    emitter->setStartColor(ccc4f(1, 1, 1, alpha(0.015f)));
  } else if (kind == 7) {
    emitter->setStartColor(ccc4f(0, 1, 0, alpha(0.015f)));
  } else {
    // Kinds 1, 5 and 6 end up here. On a stage not listed below, the emitter keeps the colours it
    // already has.
    const float a = alpha(0.015f);
    if (id == stage_id::kVolcano) both(inLiquid ? ccc4f(1.0f, 0.7f, 0.0f, a) : ccc4f(0, 0, 0, a));
    if (id == stage_id::kBeach) both(inLiquid ? ccc4f(0.2353f, 0.6f, 0.8157f, a) : ccc4f(0.9843f, 1.15f, 0.651f, a));
    if (id == stage_id::kJunkyard) both(ccc4f(0.8235f, 0.6275f, 0.6039f, a));
    if (id == stage_id::kHaunted) both(ccc4f(0.9294f, 0.4863f, 0.0f, a));
  }
}

// Each of the five slots has a counter that rises while its part burns and falls by one per call
// once both wheels are off hot ground. The counters have no upper limit, so a longer burn also
// takes longer to die out. Slot 0 is lit by the rear wheel, 4 by the front wheel, and 2 follows
// the torso.
void PlayerCar::emitFireParticles(CCParticleSystemQuad** emitters, int frontContacts, int rearContacts, int* counters,
                                  float* maxAlphas, float* strengths, CCPoint* offsets, b2Body* chassis,
                                  int category) {
  if (!chassis) return;
  int hotBits = category;
  const int id = stage ? stage->getStageId() : -1;
  if (id == stage_id::kTrickTrack || id == stage_id::kChallenge) hotBits |= kLiquidBit;  // burning liquids
  const bool frontHot = (frontContacts & hotBits) != 0;
  const bool rearHot = (rearContacts & hotBits) != 0;
  if (!frontHot && !rearHot) {
    for (int i = 0; i < 5; ++i)
      if (counters[i] > 0) --counters[i];
  } else {
    // The fire climbs from the burning wheels over the body to the driver.
    if (counters[4] > 10 || counters[0] > 10) ++counters[3];
    if (counters[3] > 10) ++counters[1];
    if (counters[1] > 10) ++counters[2];
    if (frontHot || counters[2] > 10) ++counters[4];
    if (rearHot || counters[2] > 10) ++counters[0];
  }
  const b2Vec2 origin = chassis->GetPosition();
  const float angle = chassis->GetAngle();
  int burning = 0;
  for (int i = 0; i < 5; ++i) {
    if (i == 2 && !torsoBody) continue;
    // A reference into the caller's array, so an emitter created below is still there on the next
    // call.
    CCParticleSystemQuad*& fire = emitters[i];
    if (counters[i] < 1) {
      if (fire) fire->setEmissionRate(0.0f);
      continue;
    }
    if (!fire && spriteLayer) {
      fire = makeEmitter("fire.plist", spriteLayer, i == 1 ? 0 : 3);
      if (fire) {
        fire->setSourcePosition(CCPoint(0.0f, 4.0f));
        const float spin = static_cast<float>(gameRand() % 1000);
        fire->setStartSpin(spin);
        fire->setEndSpin(spin - 20.0f + static_cast<float>(gameRand() % 40));
        fire->setStrength(strengths[i]);
        if (i == 1) {
          fire->setStartColor(ccc4f(0.5f, 0.5f, 0.5f, maxAlphas[i]));
          fire->setEndColor(ccc4f(0, 0, 0, 0.5f));
          fire->setScale(1.2f);
        } else if (i == 3) {
          fire->setStartColor(ccc4f(1, 1, 1, maxAlphas[i]));
          fire->setEndColor(ccc4f(1, 1, 1, 0));
        } else {
          // Flames, yellow turning red; a pure green tint drew them as
          // green puffs over the lava.
          fire->setStartColor(ccc4f(1.0f, 0.6f, 0.1f, maxAlphas[i]));
          fire->setEndColor(ccc4f(1.0f, 0.1f, 0.0f, 0.0f));
        }
      }
    }
    // Counted before the null check, so the fuel cost does not depend on whether an emitter could
    // be made. Five burning slots cost 0.1 per call.
    ++burning;
    if (!fire) continue;
    // Fades the flame in over 100 counts, and out again as the counter falls: at 25 it has a
    // quarter of its full opacity.
    if (counters[i] < 100) {
      cocos2d::ccColor4F colour = fire->getStartColor();
      colour.a = static_cast<float>(counters[i]) * maxAlphas[i] / 100.0f;
      fire->setStartColor(colour);
    }
    fire->setEmissionRate(static_cast<float>(effectLevel));
    if (i == 2) {
      fire->setPosition(CCPoint(torsoBody->GetPosition().x, torsoBody->GetPosition().y));
    } else {
      // The offsets are in the chassis frame; rotating them keeps the flames on their parts when
      // the car tilts or rolls over.
      const b2Vec2 p = origin + b2Mul(b2Rot(angle), b2Vec2(offsets[i].x, offsets[i].y));
      fire->setPosition(CCPoint(p.x, p.y));
    }
  }
  // Every burning emitter costs fuel, each step.
  if (burning > 0 && gameLayer) gameLayer->setFuel(gameLayer->getFuel() - 0.02f * static_cast<float>(burning));
}

void PlayerCar::applyForwardMudForce() { applyMudPush(1.0f); }

void PlayerCar::applyBackwardMudForce() { applyMudPush(-1.0f); }

void PlayerCar::applyMudPush(float direction) {
  if (!chassisBody || !stage || stage->getTerrainKind() != kMudPoolTerrain) return;
  // The torque fades as the spin nears 1: at 0.25 it is three quarters, from 1 on it is zero, and
  // at zero or negative spin it is full.
  const float w = chassisBody->GetAngularVelocity();
  // Backwards the torque is simply negated, with the same limit.
  const float turn = std::clamp(1.0f - w, 0.0f, 1.0f);
  // Each wheel in the liquid adds the full push, so two wheels give double the force and torque of
  // one.
  for (int frames : {frontLiquidFrames, rearLiquidFrames}) {
    if (frames <= 0) continue;
    addFrameForce(chassisBody, b2Vec2(direction * mudForce, 0.0f), chassisBody->GetWorldCenter());
    addFrameTorque(chassisBody, direction * mudTorque * turn);
  }
}
