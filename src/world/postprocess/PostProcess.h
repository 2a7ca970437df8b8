#pragma once
// Draws a run's world through a full-screen program: a glow that pulses with
// the music, or for short glitches (the start of some runs, every 100 s, and
// while the vehicle is wrecked) a pixelation with a burst of static noise.
// The world node is rendered into a texture each frame and kept hidden
// otherwise, so it is seen only through this layer.
#include "cocos2d.h"

class WorldHost;

class PostProcess : public cocos2d::CCLayer {
 public:
  static constexpr const char* kPixelateProgram = "postproc_pixelate_shader";
  static constexpr const char* kNoiseSound = "audio/static-noise.ogg";

  // Null when the layer cannot be set up.
  static PostProcess* create(const char* programName);
  ~PostProcess() override;

  virtual bool initWithShader(const char* programName);
  // Clocks, glow, glitch state, program parameters and the noise.
  virtual void updateEffect(float dt);
  // Draws the node into the texture; the node stays hidden afterwards.
  virtual void renderScene(cocos2d::CCNode* world);

  // The layer of the running game, if any: the neon road sets its glow.
  static PostProcess* active();

  cocos2d::CCGLProgram* glowProgram = nullptr;
  cocos2d::CCGLProgram* pixelateProgram = nullptr;
  int glowParamsLocation = -1;
  int pixelateParamsLocation = -1;
  cocos2d::CCRenderTexture* renderTexture = nullptr;  // retained
  cocos2d::CCSprite* display = nullptr;
  float time = 0.0f;
  float targetGlow = 0.0f;
  float currentGlow = 0.0f;
  bool openingGlitch = false;
  unsigned int noiseId = 0;
  bool noisePlaying = false;
  // The run: a wrecked car keeps the picture glitching. May be null.
  const WorldHost* host = nullptr;
  // What the last frame decided and handed to the program.
  bool glitching = false;
  float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // The picture's side in design points: the window's longer side.
  float pictureSide = 1.0f;

 protected:
  bool glitchAt() const;
  void stopNoise();
};
