/*
 * Sets up a particle system that snows from the top of the window. initWithTotalParticles() lets
 * the base class set up first, then fills in the motion, life and look from which initParticle()
 * makes each flake. The window size is read once there, to place and spread the emitter.
 */
#include "particles/CCParticleSnow.h"

#include "director/CCDirector.h"
#include "particles/CCParticleTextures.h"

namespace cocos2d {

CCParticleSnow* CCParticleSnow::create() {
  auto* snow = new CCParticleSnow();
  if (snow->init()) {
    snow->autorelease();
    return snow;
  }
  delete snow;
  return nullptr;
}

CCParticleSnow* CCParticleSnow::createWithTotalParticles(unsigned int numberOfParticles) {
  auto* snow = new CCParticleSnow();
  if (snow->initWithTotalParticles(numberOfParticles)) {
    snow->autorelease();
    return snow;
  }
  delete snow;
  return nullptr;
}

bool CCParticleSnow::initWithTotalParticles(unsigned int numberOfParticles) {
  if (!CCParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
  m_fDuration = kCCParticleDurationInfinity;
  m_tGravity = CCPoint(0.0f, -1.0f);
  m_fSpeed = 5.0f;
  m_fSpeedVar = 1.0f;
  m_fRadialAccel = 0.0f;
  m_fRadialAccelVar = 1.0f;
  m_fTangentialAccel = 0.0f;
  m_fTangentialAccelVar = 1.0f;
  // Straight down, since sin(-90 degrees) is -1.
  m_fAngle = -90.0f;
  m_fAngleVar = 5.0f;
  m_fLife = 45.0f;
  m_fLifeVar = 15.0f;
  m_fStartSize = 10.0f;
  m_fStartSizeVar = 5.0f;
  m_fEndSize = kCCParticleStartSizeEqualToEndSize;
  m_fEndSizeVar = 0.0f;
  // Lives last about 30 to 60 s, so at 10 a second a cap of 150 fills in 15 s; after that flakes
  // appear only as old ones die.
  m_fEmissionRate = 10.0f;
  m_tStartColor = ccColor4F{1.0f, 1.0f, 1.0f, 1.0f};
  m_tStartColorVar = ccColor4F{0.0f, 0.0f, 0.0f, 0.0f};
  m_tEndColor = ccColor4F{1.0f, 1.0f, 1.0f, 0.0f};
  m_tEndColorVar = ccColor4F{0.0f, 0.0f, 0.0f, 0.0f};
  m_ePositionType = kCCPositionTypeFree;
  // Just above the top edge, spread over the window's width.
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  setPosition(CCPoint(win.width / 2.0f, win.height + 10.0f));
  // Half the width to either side: at 480 wide, x runs from 0 to 480.
  m_tPosVar = CCPoint(win.width / 2.0f, 0.0f);
  return true;
}

CCTexture2D* CCParticleSnow::defaultTexture() { return ccParticleSnowflakeTexture(); }

}  // namespace cocos2d
