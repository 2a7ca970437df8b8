#pragma once
// A gravity-mode particle emitter: emission at a rate (fractions carried
// over frames) up to a particle cap, ageing, the standard start/end
// settings with variances, and position types.
//
// Particles live in the emitter's own units. Free and relative particles
// also remember where the emitter stood in its parent when they were born,
// so they stay at that spot of the parent while the emitter moves; grouped
// particles move with the emitter.
//
// Colours interpolate unclamped and are clamped when drawn. Textures are
// premultiplied, so drawing premultiplies particle colours and turns a
// GL_SRC_ALPHA source factor into GL_ONE: settings authored for straight
// alpha look as intended.
//
// The emitter updates through the scheduler every frame while it runs.
// Random numbers come from CCParticleRandom (see setRandomSeed).
#include <memory>
#include <string>
#include <vector>

#include "base/ccTypes.h"
#include "nodes/CCNode.h"

namespace cocos2d {

class CCTexture2D;
struct CCParticleDefinition;

enum {
  kCCParticleDurationInfinity = -1,
  kCCParticleStartSizeEqualToEndSize = -1,
  kCCParticleStartRadiusEqualToEndRadius = -1,
};

enum {
  kCCParticleModeGravity = 0,
  kCCParticleModeRadius = 1,
};

enum tCCPositionType {
  kCCPositionTypeFree = 0,
  kCCPositionTypeRelative = 1,
  kCCPositionTypeGrouped = 2,
};

struct tCCParticle {
  CCPoint pos;       // emitter units, relative to the emitter's origin
  CCPoint startPos;  // emitter position in its parent at birth
  ccColor4F color;
  ccColor4F deltaColor;
  float size = 0.0f;
  float deltaSize = 0.0f;
  float rotation = 0.0f;
  float deltaRotation = 0.0f;
  float timeToLive = 0.0f;
  CCPoint dir;  // velocity, emitter units per second
  float radialAccel = 0.0f;
  float tangentialAccel = 0.0f;
};

class CCParticleSystem : public CCNode {
 public:
  CCParticleSystem();
  ~CCParticleSystem() override;

  // Seeds the random numbers of every emitter (tests fix it).
  static void setRandomSeed(unsigned int seed);

  static CCParticleSystem* create(const char* plistFile);
  static CCParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

  bool init() override;
  virtual bool initWithFile(const char* plistFile);
  virtual bool initWithTotalParticles(unsigned int numberOfParticles);
  // Applies a file's settings and texture.
  virtual bool initWithDefinition(const CCParticleDefinition& definition);

  int getNodeType() const override { return kCCNodeTypeParticleSystem; }

  // ---- Running ---------------------------------------------------------
  // Restarts emission and the duration and clears living particles.
  virtual void resetSystem();
  // Stops emission; living particles finish their lives.
  virtual void stopSystem();
  bool isActive() const { return m_bIsActive; }
  bool isFull() const { return m_particles.size() >= m_uTotalParticles; }
  unsigned int getParticleCount() const { return static_cast<unsigned int>(m_particles.size()); }
  float getElapsed() const { return m_fElapsed; }
  // Simulates `seconds` ahead in steps of 1/30 s without drawing.
  virtual void preWarm(float seconds);

  // One frame: emission, then ageing and motion; nothing while paused.
  void update(float dt) override;

  // ---- The port's extensions ---------------------------------------------
  // Stored and readable; changes nothing.
  void setSetupFlag(bool flag) { m_bSetupFlag = flag; }
  bool getSetupFlag() const { return m_bSetupFlag; }
  // Added to each new particle's start velocity, in the emitter's parent
  // units per second; particles alive keep theirs.
  void setBaseVelocity(const CCPoint& velocity) { m_tBaseVelocity = velocity; }
  const CCPoint& getBaseVelocity() const { return m_tBaseVelocity; }
  // While set nothing is emitted and living particles neither move nor age.
  void setPaused(bool paused) { m_bPaused = paused; }
  bool isPaused() const { return m_bPaused; }
  // Multiplies the start and end size of new particles.
  void setStrength(float strength) { m_fStrength = strength; }
  float getStrength() const { return m_fStrength; }

  // ---- Standard settings -------------------------------------------------
  virtual void setTotalParticles(unsigned int total);
  unsigned int getTotalParticles() const { return m_uTotalParticles; }
  void setDuration(float duration) { m_fDuration = duration; }
  float getDuration() const { return m_fDuration; }
  void setEmissionRate(float rate) { m_fEmissionRate = rate > 0.0f ? rate : 0.0f; }
  float getEmissionRate() const { return m_fEmissionRate; }
  void setLife(float life) { m_fLife = life; }
  float getLife() const { return m_fLife; }
  void setLifeVar(float var) { m_fLifeVar = var; }
  float getLifeVar() const { return m_fLifeVar; }

  void setStartSize(float size) { m_fStartSize = size; }
  float getStartSize() const { return m_fStartSize; }
  void setStartSizeVar(float var) { m_fStartSizeVar = var; }
  float getStartSizeVar() const { return m_fStartSizeVar; }
  void setEndSize(float size) { m_fEndSize = size; }
  float getEndSize() const { return m_fEndSize; }
  void setEndSizeVar(float var) { m_fEndSizeVar = var; }
  float getEndSizeVar() const { return m_fEndSizeVar; }

  void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
  const ccColor4F& getStartColor() const { return m_tStartColor; }
  void setStartColorVar(const ccColor4F& var) { m_tStartColorVar = var; }
  const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
  void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
  const ccColor4F& getEndColor() const { return m_tEndColor; }
  void setEndColorVar(const ccColor4F& var) { m_tEndColorVar = var; }
  const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }

  void setStartSpin(float degrees) { m_fStartSpin = degrees; }
  float getStartSpin() const { return m_fStartSpin; }
  void setStartSpinVar(float degrees) { m_fStartSpinVar = degrees; }
  float getStartSpinVar() const { return m_fStartSpinVar; }
  void setEndSpin(float degrees) { m_fEndSpin = degrees; }
  float getEndSpin() const { return m_fEndSpin; }
  void setEndSpinVar(float degrees) { m_fEndSpinVar = degrees; }
  float getEndSpinVar() const { return m_fEndSpinVar; }

  // Where particles start, in emitter units.
  void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
  const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
  void setPosVar(const CCPoint& var) { m_tPosVar = var; }
  const CCPoint& getPosVar() const { return m_tPosVar; }

  int getEmitterMode() const { return kCCParticleModeGravity; }
  void setGravity(const CCPoint& gravity) { m_tGravity = gravity; }
  const CCPoint& getGravity() const { return m_tGravity; }
  // Degrees, counter-clockwise from +x.
  void setAngle(float degrees) { m_fAngle = degrees; }
  float getAngle() const { return m_fAngle; }
  void setAngleVar(float degrees) { m_fAngleVar = degrees; }
  float getAngleVar() const { return m_fAngleVar; }
  void setSpeed(float speed) { m_fSpeed = speed; }
  float getSpeed() const { return m_fSpeed; }
  void setSpeedVar(float var) { m_fSpeedVar = var; }
  float getSpeedVar() const { return m_fSpeedVar; }
  void setTangentialAccel(float accel) { m_fTangentialAccel = accel; }
  float getTangentialAccel() const { return m_fTangentialAccel; }
  void setTangentialAccelVar(float var) { m_fTangentialAccelVar = var; }
  float getTangentialAccelVar() const { return m_fTangentialAccelVar; }
  void setRadialAccel(float accel) { m_fRadialAccel = accel; }
  float getRadialAccel() const { return m_fRadialAccel; }
  void setRadialAccelVar(float var) { m_fRadialAccelVar = var; }
  float getRadialAccelVar() const { return m_fRadialAccelVar; }

  void setPositionType(tCCPositionType type) { m_ePositionType = type; }
  tCCPositionType getPositionType() const { return m_ePositionType; }

  // ---- Look --------------------------------------------------------------
  virtual void setTexture(CCTexture2D* texture);
  // The texture set, else the built-in picture (made on first use).
  CCTexture2D* getTexture();
  // As authored; drawing adapts it to premultiplied textures.
  void setBlendFunc(const ccBlendFunc& blend) { m_tBlendFunc = blend; }
  ccBlendFunc getBlendFunc() const { return m_tBlendFunc; }
  // (GL_SRC_ALPHA, GL_ONE) when on, (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) when off.
  void setBlendAdditive(bool additive);
  bool isBlendAdditive() const;
  // The blend function drawing uses (after the premultiplied adjustment).
  ccBlendFunc getDrawBlendFunc() const;

  // Living particles, oldest first (tests, drawing).
  const std::vector<tCCParticle>& particles() const { return m_particles; }
  // Where a particle is drawn, in emitter units.
  CCPoint drawPositionOf(const tCCParticle& particle);

 protected:
  // The picture used until a texture is set.
  virtual CCTexture2D* defaultTexture();
  void addParticle();
  void initParticle(tCCParticle* particle);
  void step(float dt);
  // Where a particle is drawn, given parentToEmitterLinear().
  CCPoint drawPosition(const tCCParticle& particle, const CCAffineTransform& parentToEmitter) const;
  // The emitter's linear part (scale, rotation, skew) from parent units to
  // its own units.
  CCAffineTransform parentToEmitterLinear();

  std::vector<tCCParticle> m_particles;
  unsigned int m_uTotalParticles = 0;
  bool m_bIsActive = true;
  float m_fElapsed = 0.0f;
  double m_dEmitCounter = 0.0;

  float m_fDuration = kCCParticleDurationInfinity;
  float m_fEmissionRate = 0.0f;
  float m_fLife = 1.0f, m_fLifeVar = 0.0f;
  float m_fStartSize = 8.0f, m_fStartSizeVar = 0.0f;
  float m_fEndSize = kCCParticleStartSizeEqualToEndSize, m_fEndSizeVar = 0.0f;
  ccColor4F m_tStartColor{1.0f, 1.0f, 1.0f, 1.0f}, m_tStartColorVar{0.0f, 0.0f, 0.0f, 0.0f};
  ccColor4F m_tEndColor{1.0f, 1.0f, 1.0f, 1.0f}, m_tEndColorVar{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fStartSpin = 0.0f, m_fStartSpinVar = 0.0f;
  float m_fEndSpin = 0.0f, m_fEndSpinVar = 0.0f;
  CCPoint m_tSourcePosition, m_tPosVar;
  CCPoint m_tGravity;
  float m_fAngle = 90.0f, m_fAngleVar = 0.0f;
  float m_fSpeed = 0.0f, m_fSpeedVar = 0.0f;
  float m_fTangentialAccel = 0.0f, m_fTangentialAccelVar = 0.0f;
  float m_fRadialAccel = 0.0f, m_fRadialAccelVar = 0.0f;
  tCCPositionType m_ePositionType = kCCPositionTypeFree;

  bool m_bSetupFlag = false;
  CCPoint m_tBaseVelocity;
  bool m_bPaused = false;
  float m_fStrength = 1.0f;

  CCTexture2D* m_pTexture = nullptr;  // retained
  ccBlendFunc m_tBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  std::string m_sPlistFile;
};

}  // namespace cocos2d
