/*
 * Simulates a particle emitter on the CPU: particles are born at a set rate, aged and moved in
 * time steps, and removed when their life runs out. The init methods prepare the emitter, from a
 * count or from a CCParticleDefinition, and schedule update(). update() and preWarm() both run
 * step(), which emits through addParticle() and initParticle() and then moves the live particles.
 * Positions and velocities are kept in the emitter's space, and drawPosition() corrects for an
 * emitter that has moved since a birth. Random values come from the shared CCParticleRandom, so
 * what a seed gives depends on the order of draws.
 */
#include "particles/CCParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/CCCommon.h"
#include "base/ccMacros.h"
#include "particles/CCParticleFile.h"
#include "particles/CCParticleRandom.h"
#include "particles/CCParticleTextures.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// Whole particles owed within this much count as due (float time steps
// such as 0.1 s do not add up exactly).
constexpr double kEmitTolerance = 1e-6;

// The draw is made even for a variance of 0, so zeroing one does not shift the values that later
// fields get from the same seed.
float varied(float base, float variance) { return base + variance * CCParticleRandom::nextMinus1To1(); }

ccColor4F variedColor(const ccColor4F& base, const ccColor4F& variance) {
  // Channel order fixed so a seed always gives the same colours.
  const float r = varied(base.r, variance.r);
  const float g = varied(base.g, variance.g);
  const float b = varied(base.b, variance.b);
  const float a = varied(base.a, variance.a);
  return ccColor4F{r, g, b, a};
}

}  // namespace

CCParticleSystem::CCParticleSystem() = default;

CCParticleSystem::~CCParticleSystem() { CC_SAFE_RELEASE(m_pTexture); }

// The generator is shared: seeding affects other systems too, and systems stepped in another order
// get other values.
void CCParticleSystem::setRandomSeed(unsigned int seed) { CCParticleRandom::seed(seed); }

CCParticleSystem* CCParticleSystem::create(const char* plistFile) {
  auto* system = new CCParticleSystem();
  if (system->initWithFile(plistFile)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

CCParticleSystem* CCParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
  auto* system = new CCParticleSystem();
  if (system->initWithTotalParticles(numberOfParticles)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

bool CCParticleSystem::init() { return initWithTotalParticles(150); }

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
  if (!CCNode::init()) return false;
  m_uTotalParticles = numberOfParticles;
  m_particles.clear();
  // The cap may be above 4096; the vector then grows as particles arrive. The limit only stops a
  // huge count from taking its memory up front.
  m_particles.reserve(std::min(numberOfParticles, 4096u));
  m_bIsActive = true;
  m_fElapsed = 0.0f;
  m_dEmitCounter = 0.0;
  scheduleUpdateWithPriority(1);
  return true;
}

bool CCParticleSystem::initWithFile(const char* plistFile) {
  std::shared_ptr<const CCParticleDefinition> definition = CCParticleFile::load(plistFile);
  if (!definition) return false;  // the reader logged the file
  m_sPlistFile = definition->path;
  return initWithDefinition(*definition);
}

bool CCParticleSystem::initWithDefinition(const CCParticleDefinition& d) {
  if (!initWithTotalParticles(d.maxParticles)) return false;
  m_fDuration = d.duration;
  m_tGravity = d.gravity;
  m_fSpeed = d.speed;
  m_fSpeedVar = d.speedVar;
  m_fAngle = d.angle;
  m_fAngleVar = d.angleVar;
  m_fLife = d.life;
  m_fLifeVar = d.lifeVar;
  m_fStartSize = d.startSize;
  m_fStartSizeVar = d.startSizeVar;
  m_fEndSize = d.endSize;
  m_fEndSizeVar = d.endSizeVar;
  m_tStartColor = d.startColor;
  m_tStartColorVar = d.startColorVar;
  m_tEndColor = d.endColor;
  m_tEndColorVar = d.endColorVar;
  m_fStartSpin = d.startSpin;
  m_fStartSpinVar = d.startSpinVar;
  m_fEndSpin = d.endSpin;
  m_fEndSpinVar = d.endSpinVar;
  m_tSourcePosition = d.sourcePosition;
  m_tPosVar = d.posVar;
  m_fTangentialAccel = d.tangentialAccel;
  m_fTangentialAccelVar = d.tangentialAccelVar;
  m_fRadialAccel = d.radialAccel;
  m_fRadialAccelVar = d.radialAccelVar;
  m_tBlendFunc = d.blendFunc;
  if (d.hasEmissionRate) {
    m_fEmissionRate = d.emissionRate;
  } else {
    // The rate that just keeps the cap filled: 100 particles living 2 s need 50 a second. A life
    // of 0 gives rate 0, so nothing is emitted.
    m_fEmissionRate = d.life > 0.0f ? static_cast<float>(d.maxParticles) / d.life : 0.0f;
  }

  CCTexture2D* texture = nullptr;
  if (!d.textureFileName.empty()) {
    const std::string name = d.textureFileName.front() == '/' ? d.textureFileName : d.directory + d.textureFileName;
    texture = CCTextureCache::sharedTextureCache()->addImage(name.c_str());
  }
  // A definition without a texture name ends up here too.
  if (!texture) {
    CCLog("Particle file \"%s\": texture \"%s\" unavailable, using a soft white disc", d.path.c_str(),
          d.textureFileName.c_str());
    texture = ccParticleSoftDiscTexture();
  }
  setTexture(texture);
  return true;
}

// ---- Running ---------------------------------------------------------------

void CCParticleSystem::resetSystem() {
  m_bIsActive = true;
  m_fElapsed = 0.0f;
  m_dEmitCounter = 0.0;
  m_particles.clear();
}

// Ends emission only: live particles go on aging in step() until they die, whereas resetSystem()
// drops them at once and starts a new run.
void CCParticleSystem::stopSystem() {
  m_bIsActive = false;
  m_fElapsed = m_fDuration;
  m_dEmitCounter = 0.0;
}

// Calls step() directly, so it also works while the system is paused.
void CCParticleSystem::preWarm(float seconds) {
  constexpr float kStep = 1.0f / 30.0f;
  // Whole steps only: a warm-up of 1 s is exactly 30 hand-made steps.
  const auto steps = static_cast<int>(std::floor(seconds / kStep + 1e-4f));
  for (int i = 0; i < steps; ++i) step(kStep);
}

void CCParticleSystem::update(float dt) {
  if (m_bPaused) return;
  step(dt);
}

// Emission comes before aging, so a new particle is already aged and moved by the full dt in the
// step of its birth.
void CCParticleSystem::step(float dt) {
  if (dt <= 0.0f) return;
  if (m_bIsActive && m_fEmissionRate > 0.0f) {
    // At 10 a second and a dt of 0.25, 2.5 are owed: two are born and 0.5 waits for the next step.
    if (!isFull()) m_dEmitCounter += static_cast<double>(dt) * m_fEmissionRate;
    while (!isFull() && m_dEmitCounter >= 1.0 - kEmitTolerance) {
      addParticle();
      // The tolerance can leave the counter slightly below 0; the next step pays that back, so the
      // long-run rate holds.
      m_dEmitCounter -= 1.0;
    }
    // At the cap whole owed particles are dropped; the fraction carries on.
    if (isFull() && m_dEmitCounter >= 1.0) m_dEmitCounter -= std::floor(m_dEmitCounter);
  }
  if (m_bIsActive) {
    m_fElapsed += dt;
    // A negative duration has no end. A duration of 0 still gets the emission of its first step,
    // because this check comes after it.
    if (m_fDuration >= 0.0f && m_fElapsed > m_fDuration) stopSystem();
  }

  // Age and move; the survivors keep their order (oldest first), so the
  // youngest are at the end when the cap shrinks.
  size_t kept = 0;
  // Survivors are shifted down over the dead in one pass: if the second of three dies, the third
  // is copied to index 1 and the vector shrinks to 2.
  for (size_t i = 0; i < m_particles.size(); ++i) {
    tCCParticle& p = m_particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.0f) continue;

    CCPoint radial;
    // At the emitter's origin there is no outward direction to normalize, so the radial and
    // tangential parts stay zero and only gravity acts.
    if (p.pos.x != 0.0f || p.pos.y != 0.0f) radial = ccpNormalize(p.pos);
    // The outward unit vector turned by 90 degrees: (1, 0) becomes (0, 1). It must be taken before
    // radial is scaled by its own acceleration.
    const CCPoint tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
    radial = ccpMult(radial, p.radialAccel);
    const CCPoint acceleration = ccpAdd(ccpAdd(radial, tangential), m_tGravity);
    p.dir = ccpAdd(p.dir, ccpMult(acceleration, dt));
    // Uses the velocity just updated; swapping this with the line before would change the paths.
    p.pos = ccpAdd(p.pos, ccpMult(p.dir, dt));

    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    if (kept != i) m_particles[kept] = p;
    ++kept;
  }
  m_particles.resize(kept);
}

void CCParticleSystem::addParticle() {
  tCCParticle particle;
  initParticle(&particle);
  m_particles.push_back(particle);
}

// The order of draws is part of the result: moving a line that calls varied() changes what a given
// seed produces.
void CCParticleSystem::initParticle(tCCParticle* p) {
  const float life = std::max(0.0f, varied(m_fLife, m_fLifeVar));
  p->timeToLive = life;
  // Rates per second; a particle without life dies on its first step anyway.
  const float perSecond = life > 0.0f ? 1.0f / life : 0.0f;

  p->pos.x = varied(m_tSourcePosition.x, m_tPosVar.x);
  p->pos.y = varied(m_tSourcePosition.y, m_tPosVar.y);
  // Where the emitter stood in its parent at birth, which drawPosition() needs later. A particle
  // born grouped holds (0, 0) instead, so choose the position type before emitting.
  p->startPos = m_ePositionType == kCCPositionTypeGrouped ? CCPointZero : getPosition();

  const ccColor4F start = variedColor(m_tStartColor, m_tStartColorVar);
  const ccColor4F end = variedColor(m_tEndColor, m_tEndColorVar);
  p->color = start;
  // Alpha going from 1 to 0 over a life of 2 s gives -0.5 a second.
  p->deltaColor = ccColor4F{(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                            (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

  const float startSize = std::max(0.0f, varied(m_fStartSize, m_fStartSizeVar)) * m_fStrength;
  p->size = startSize;
  // This marker keeps the birth size for life. No end size is drawn then, so the fields below take
  // other values from the same seed.
  if (m_fEndSize == static_cast<float>(kCCParticleStartSizeEqualToEndSize)) {
    p->deltaSize = 0.0f;
  } else {
    const float endSize = std::max(0.0f, varied(m_fEndSize, m_fEndSizeVar)) * m_fStrength;
    p->deltaSize = (endSize - startSize) * perSecond;
  }

  const float startSpin = varied(m_fStartSpin, m_fStartSpinVar);
  const float endSpin = varied(m_fEndSpin, m_fEndSpinVar);
  p->rotation = startSpin;
  p->deltaRotation = (endSpin - startSpin) * perSecond;

  const float angle = CC_DEGREES_TO_RADIANS(varied(m_fAngle, m_fAngleVar));
  const float speed = varied(m_fSpeed, m_fSpeedVar);
  p->dir = CCPoint(std::cos(angle) * speed, std::sin(angle) * speed);
  if (m_tBaseVelocity.x != 0.0f || m_tBaseVelocity.y != 0.0f) {
    // The base velocity is given along the parent's axes while dir is in the emitter's, so the
    // emitter's rotation and scale are undone first.
    p->dir = ccpAdd(p->dir, __CCPointApplyAffineTransform(m_tBaseVelocity, parentToEmitterLinear()));
  }
  p->radialAccel = varied(m_fRadialAccel, m_fRadialAccelVar);
  p->tangentialAccel = varied(m_fTangentialAccel, m_fTangentialAccelVar);
}

// Inverts the linear part of nodeToParentTransform(). Translation is left out because the callers
// convert velocities and offsets, not points. At scale 2, det is 4 and a becomes 2 / 4 = 0.5.
CCAffineTransform CCParticleSystem::parentToEmitterLinear() {
  const CCAffineTransform t = nodeToParentTransform();
  const float det = t.a * t.d - t.b * t.c;
  // A collapsed emitter (scale 0) shows nothing anyway.
  if (std::fabs(det) < 1e-12f) return __CCAffineTransformMake(0, 0, 0, 0, 0, 0);
  return __CCAffineTransformMake(t.d / det, -t.b / det, -t.c / det, t.a / det, 0.0f, 0.0f);
}

CCPoint CCParticleSystem::drawPosition(const tCCParticle& p, const CCAffineTransform& parentToEmitter) const {
  if (m_ePositionType == kCCPositionTypeGrouped) return p.pos;
  // Born at startPos in the parent: undo how far the emitter moved since.
  const CCPoint moved = ccpSub(p.startPos, m_obPosition);
  // An emitter at scale 2 that went from x 100 to 130 gives moved = -30, or -15 in its own space,
  // so the particle stays where it was in the parent.
  return ccpAdd(p.pos, __CCPointApplyAffineTransform(moved, parentToEmitter));
}

// Inverts the transform on each call; for many particles, compute parentToEmitterLinear() once and
// pass it to drawPosition().
CCPoint CCParticleSystem::drawPositionOf(const tCCParticle& particle) {
  return drawPosition(particle, parentToEmitterLinear());
}

void CCParticleSystem::setTotalParticles(unsigned int total) {
  m_uTotalParticles = total;
  // Oldest first: the surplus dropped is the youngest.
  if (m_particles.size() > total) m_particles.resize(total);
}

// ---- Look ------------------------------------------------------------------

CCTexture2D* CCParticleSystem::defaultTexture() { return ccParticleSoftDiscTexture(); }

CCTexture2D* CCParticleSystem::getTexture() {
  if (!m_pTexture) setTexture(defaultTexture());
  return m_pTexture;
}

// Null is accepted: it drops the current texture, and the next getTexture() puts the default one
// in its place.
void CCParticleSystem::setTexture(CCTexture2D* texture) {
  if (texture == m_pTexture) return;
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(m_pTexture);
  m_pTexture = texture;
}

void CCParticleSystem::setBlendAdditive(bool additive) {
  m_tBlendFunc = additive ? ccBlendFunc{GL_SRC_ALPHA, GL_ONE} : ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}

bool CCParticleSystem::isBlendAdditive() const {
  // GL_ONE as source counts too, the form getDrawBlendFunc() gives for premultiplied textures.
  return (m_tBlendFunc.src == GL_SRC_ALPHA || m_tBlendFunc.src == GL_ONE) && m_tBlendFunc.dst == GL_ONE;
}

ccBlendFunc CCParticleSystem::getDrawBlendFunc() const {
  ccBlendFunc blend = m_tBlendFunc;
  // Premultiplied colours already contain alpha, so GL_SRC_ALPHA would apply it twice: white at
  // alpha 0.5 is stored as 0.5 and would be added as 0.25. No texture counts as premultiplied.
  // Only the returned copy changes, not m_tBlendFunc.
  const bool premultiplied = !m_pTexture || m_pTexture->hasPremultipliedAlpha();
  if (premultiplied && blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
  return blend;
}

}  // namespace cocos2d
