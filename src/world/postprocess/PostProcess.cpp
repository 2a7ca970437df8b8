/*
 * Runs the picture effect in two steps. updateEffect advances the clock, decides between glow and
 * glitch, hands four numbers to the chosen program and starts or stops the noise to match.
 * renderScene draws the world into a square texture, which the child sprite shows through that
 * program when the layer itself is drawn. The sprite's program and the uploaded numbers are
 * switched together, since each program has its own uniform location. Setting up a layer makes it
 * the active one until it is destroyed or another takes over.
 */
#include "world/postprocess/PostProcess.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/WindowArea.h"
#include "gl/kmGLMatrixStack.h"
#include "world/WorldHost.h"

using cocos2d::CCDirector;
using cocos2d::CCPoint;

namespace {
PostProcess* activeLayer = nullptr;

// 2 pi x 32 / 60: a quarter of a beat at 128 per minute.
constexpr float kBeatPulse = 3.351032f;
}  // namespace

PostProcess* PostProcess::active() { return activeLayer; }

PostProcess* PostProcess::create(const char* programName) {
  auto* layer = new PostProcess();
  // Only a failed CCLayer::init ends up here; a missing program or texture leaves a layer that
  // works without that part.
  if (!layer->initWithShader(programName)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

PostProcess::~PostProcess() {
  // A newer layer may have taken over already, and its pointer must survive this one's end.
  if (activeLayer == this) activeLayer = nullptr;
  CC_SAFE_RELEASE(renderTexture);
  // A glitch may still hold the noise and the effects it paused.
  stopNoise();
}

bool PostProcess::initWithShader(const char* programName) {
  if (!CCLayer::init()) return false;
  auto* shaders = cocos2d::CCShaderCache::sharedShaderCache();
  glowProgram = programName ? shaders->programForKey(programName) : nullptr;
  pixelateProgram = shaders->programForKey(kPixelateProgram);

  // A square picture that covers the whole window, bars outside the design
  // aspect included.
  const cocos2d::CCSize window = windowArea().size;
  // The floor of 1 keeps the later divisions by the width finite.
  const float width = std::max({window.width, window.height, 1.0f});
  pictureSide = width;
  GLint maxRenderbuffer = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  int side = static_cast<int>(width);
  // The texture is cut to what the GPU allows and the sprite scaled up to make good: a window side
  // of 2400 with a limit of 2048 gives a display scale of about 1.17.
  if (maxRenderbuffer > 0) side = std::min(side, static_cast<int>(maxRenderbuffer));
  renderTexture = cocos2d::CCRenderTexture::create(side, side);
  if (renderTexture) {
    renderTexture->retain();
    renderTexture->setContentScale(static_cast<float>(side) / width);
    if (renderTexture->getTexture()) renderTexture->getTexture()->setAntiAliasTexParameters();
    display = cocos2d::CCSprite::createWithTexture(renderTexture->getTexture());
  }
  if (display) {
    // A render texture is stored bottom up, so the sprite has to flip it.
    display->setFlipY(true);
    display->setScale(width / static_cast<float>(side));
    display->setAnchorPoint(CCPoint(0.0f, 0.0f));
    display->setPosition(CCPoint(0.0f, 0.0f));
    if (glowProgram) display->setShaderProgram(glowProgram);
  }
  glowParamsLocation = glowProgram ? glowProgram->getUniformLocationForName("u_params") : -1;
  pixelateParamsLocation = pixelateProgram ? pixelateProgram->getUniformLocationForName("u_params") : -1;
  time = 0.0f;
  targetGlow = 0.0f;
  currentGlow = 0.0f;
  openingGlitch = gameRand() % 2 == 1;
  if (display) addChild(display);
  activeLayer = this;
  return true;
}

bool PostProcess::glitchAt() const {
  // The remainder of the clock by 100 s: at 200.3 it is 0.3, inside the first window. The test for
  // more than 10 s keeps the start of the run out of this rule.
  const float m = time - 100.0f * std::trunc(time / 100.0f);
  if (openingGlitch && time > 0.1f && time < 0.56f) return true;
  if (time > 10.0f && (m < 0.666f || (m > 0.74925f && m < 0.91575f))) return true;
  return host && host->isVehicleCrashed();
}

void PostProcess::updateEffect(float dt) {
  time += dt;
  // The glow moves towards its target by 1 a second, and the clamps stop it from overshooting and
  // trembling around it.
  if (targetGlow > currentGlow)
    currentGlow = std::clamp(currentGlow + dt, 0.0f, targetGlow);
  else if (currentGlow > targetGlow)
    currentGlow = std::clamp(currentGlow - dt, targetGlow, 100.0f);

  const float w = pictureSide;
  glitching = glitchAt();
  float x = 0.0f;
  cocos2d::CCGLProgram* program = nullptr;
  int location = -1;
  if (glitching) {
    x = 0.5f * std::sin(kBeatPulse * (time - 0.333f)) + 0.5f;
    program = pixelateProgram;
    location = pixelateParamsLocation;
  } else {
    // With no glow, x swings between 1.25 and 2; a glow of 1 raises the top to 3 and leaves the
    // bottom alone.
    x = (0.5f * std::sin(kBeatPulse * time) + 0.5f) * (currentGlow + 0.75f) + 1.25f;
    program = glowProgram;
    location = glowParamsLocation;
  }
  params[0] = x;
  // Sizes are divided by the picture's side, so they scale with the window. At x = 1 the third
  // number is 85/255 and the fourth 32/w.
  params[1] = 2.0f / w;
  params[2] = x * 81.0f / 255.0f + 4.0f / 255.0f;
  params[3] = 8.0f / w + 24.0f * x / w;
  if (display && program) display->setShaderProgram(program);
  if (program && location >= 0) {
    // A uniform goes to the program in use, so use() has to come first.
    program->use();
    program->setUniformLocationWith4f(location, params[0], params[1], params[2], params[3]);
  }

  if (!soundEnabled) {
    // Switched off mid-glitch: the noise must not keep looping.
    stopNoise();
    return;
  }
  auto* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
  if (glitching && !noisePlaying) {
    // Pausing comes before the noise starts, or the noise would be paused too.
    audio->pauseAllEffects();
    noiseId = audio->playEffect(kNoiseSound, true, 0.5f, 1.0f);
    noisePlaying = true;
  } else if (!glitching && noisePlaying) {
    stopNoise();
  }
}

void PostProcess::stopNoise() {
  // With this check the call can be repeated freely, and effects are resumed only if a glitch had
  // paused them.
  if (!noisePlaying) return;
  auto* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
  audio->stopEffect(noiseId);
  audio->resumeAllEffects();
  noiseId = 0;
  noisePlaying = false;
}

void PostProcess::renderScene(cocos2d::CCNode* world) {
  if (!world) return;
  CCDirector* director = CCDirector::sharedDirector();
  // The node was hidden at the end of the last frame, and visit() skips invisible nodes.
  world->setVisible(true);
  if (renderTexture && director->isDrawingEnabled()) {
    // The picture's corner is the window's, which lies left of and below
    // the design origin outside the design aspect.
    const cocos2d::CCPoint corner = windowArea().origin;
    renderTexture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    // Moves the window's corner to the texture's origin: a corner at x = -100 shifts the world
    // right by 100.
    cocos2d::kmGLTranslatef(-corner.x, -corner.y, 0.0f);
    world->visit();
    renderTexture->end();
    if (display) {
      display->setTexture(renderTexture->getTexture());
      display->setPosition(corner);
    }
  } else {
    // No drawing (the headless harness): still settle the transforms that
    // game code reads back from the drawn nodes.
    world->visitWithoutDrawing();
  }
  // Hidden again, so the normal pass over the scene does not draw the world a second time.
  world->setVisible(false);
}
