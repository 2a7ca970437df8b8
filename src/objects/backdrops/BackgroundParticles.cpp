/*
 * Builds one particle emitter for a stretch of track and fits it to a kind of weather. A table
 * gives the texture and placing, then the kind's own settings are laid over the snow emitter's
 * defaults, and the result is spread, thinned on low resolution and run ahead. After setup the
 * emitter runs by itself as a child of the node.
 */
#include "objects/backdrops/BackgroundParticles.h"

#include "objects/backdrops/RunBackdrop.h"

using namespace cocos2d;

namespace {

struct WeatherLook {
  const char* texture;
  // Fraction of the section's width on either side of the emitter: 0.5 spans the whole section,
  // the leaves' 0.35 its first 70 percent.
  float halfWidthFactor;
  float yOffset;
  float verticalVariance;
  bool thinnedInLowResolution;
};

const WeatherLook& lookOf(int kind) {
  static const WeatherLook kLooks[4] = {
      {"particle_snow.png", 0.5f, 40.0f, 0.0f, true},
      {"leaf1.png", 0.35f, 34.0f, 0.0f, true},
      {"particle_summer.png", 0.5f, 6.0f, 0.1f, false},
      {"spark.png", 0.5f, 24.0f, 0.0f, false},
  };
  // Kinds count from 1 and rows from 0, so callers must check the range first and the rows must
  // keep the order of the enum.
  return kLooks[kind - 1];
}

constexpr ccBlendFunc kAlphaBlend{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

// Settings beyond the snow emitter's own; the rest stay as it starts.
void applySettings(CCParticleSnow* e, int kind) {
  switch (kind) {
    case BackgroundParticles::kSnow:
      e->setLife(70.0f);
      e->setEmissionRate(7.5f);
      break;
    case BackgroundParticles::kLeaves:
      e->setLife(70.0f);
      e->setEmissionRate(7.5f);
      e->setAngleVar(50.0f);
      e->setTangentialAccelVar(4.0f);
      e->setRadialAccelVar(4.0f);
      e->setStartColor(ccColor4F{0.6f, 0.4f, 0.0f, 1.0f});
      e->setStartColorVar(ccColor4F{0.4f, 0.4f, 0.0f, 0.0f});
      e->setEndColor(ccColor4F{0.6f, 0.4f, 0.0f, 1.0f});
      e->setEndColorVar(ccColor4F{0.4f, 0.4f, 0.0f, 0.0f});
      e->setStartSpinVar(300.0f);
      e->setEndSpinVar(3000.0f);
      break;
    case BackgroundParticles::kSummer:
      e->setLife(2.0f);
      e->setLifeVar(1.0f);
      e->setSpeedVar(30.0f);
      e->setGravity(CCPoint(0.7f, 1.4f));
      e->setTangentialAccelVar(40.0f);
      e->setRadialAccelVar(20.0f);
      // Motes start at size zero and grow to at most 15 while their alpha runs out, within a life
      // of 1 to 3 seconds.
      e->setStartSize(0.0f);
      e->setStartSizeVar(0.0f);
      e->setEndSize(0.0f);
      e->setEndSizeVar(15.0f);
      e->setStartColor(ccColor4F{0.5f, 0.5f, 0.5f, 1.0f});
      e->setStartColorVar(ccColor4F{0.5f, 0.5f, 0.5f, 0.0f});
      e->setEndColor(ccColor4F{0.5f, 0.5f, 0.5f, 0.0f});
      e->setEndColorVar(ccColor4F{0.5f, 0.5f, 0.5f, 0.0f});
      e->setStartSpinVar(200.0f);
      e->setEndSpinVar(200.0f);
      e->setBlendFunc(kAlphaBlend);
      break;
    case BackgroundParticles::kSparks:
      e->setLife(50.0f);
      e->setTotalParticles(40);
      e->setStartSize(4.0f);
      e->setStartSizeVar(1.2f);
      e->setStartColor(ccColor4F{1.0f, 1.0f, 1.0f, 1.0f});
      e->setStartColorVar(ccColor4F{0.0f, 0.0f, 0.0f, 0.0f});
      e->setEndColor(ccColor4F{1.0f, 1.0f, 1.0f, 0.2f});
      e->setEndColorVar(ccColor4F{0.0f, 0.0f, 0.0f, 1.0f});
      e->setStartSpinVar(300.0f);
      e->setEndSpinVar(3000.0f);
      e->setBlendFunc(kAlphaBlend);
      break;
    default:
      break;
  }
}

}  // namespace

BackgroundParticles* BackgroundParticles::create(const CCPoint& position, int kind, float width) {
  if (kind < kSnow || kind > kSparks) return nullptr;
  auto* node = new BackgroundParticles();
  node->init();
  node->setup(position, kind, width);
  node->autorelease();
  return node;
}

BackgroundParticles::~BackgroundParticles() = default;

void BackgroundParticles::setup(const CCPoint& position, int kind, float width) {
  if (kind < kSnow || kind > kSparks) {
    CCLog("No weather of kind %d", kind);
    return;
  }
  const WeatherLook& look = lookOf(kind);
  lowResolution = runsLowResolution();
  emitter = CCParticleSnow::create();
  if (!emitter) return;
  if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(look.texture))
    emitter->setTexture(texture);
  else
    CCLog("%s missing: the weather keeps the plain flake", look.texture);
  applySettings(emitter, kind);

  const float h = look.halfWidthFactor * width;
  emitter->setPosition(CCPoint(position.x + h, position.y + look.yOffset));
  // The emitter is drawn at 0.05, so the spread is divided by that: for snow over a width of 100,
  // h is 50 and the variance 1000, which shrinks back to 50 on each side.
  emitter->setPosVar(CCPoint(h / kEmitterScale, look.verticalVariance));
  // Must follow applySettings, which would overwrite the halved rate: 7.5 particles a second
  // become 3.75 here, and the particle limit drops to a quarter.
  if (lowResolution && look.thinnedInLowResolution) {
    emitter->setEmissionRate(emitter->getEmissionRate() * 0.5f);
    emitter->setTotalParticles(emitter->getTotalParticles() / 4);
  }
  addChild(emitter, 0);
  emitter->setPositionType(kCCPositionTypeGrouped);
  emitter->setPaused(false);
  emitter->setScale(kEmitterScale);
  // Comes last, so that the time run ahead already uses the settings, spread and limits above.
  emitter->preWarm(kPreWarmSeconds);
}
