#pragma once
// The settings of an embedded object, read from its "params" JSON text, and
// its motion: a trigger, a start delay and an eased back-and-forth (or
// one-way) travel on each axis. Kept apart from the node so that the rules
// can be checked without a GL context.
#include <string>

struct EmbeddedAxis {
  int repeats = -1;  // 0 endless, n > 0 that many cycles, < 0 none
  bool pingPong = true;
  float timeUp = 0.0f, timeDown = 0.0f;
  float delta = 0.0f;
  int easingUp = 1, easingDown = 1;
  bool increaseSpeed = false;
  std::string upAudio, downAudio;  // "" for none; a path without ".ogg"
};

struct EmbeddedParams {
  bool isActive = true;
  bool hasTrigger = false;
  float triggerXOffset = 0.0f, triggerYOffset = 0.0f, triggerRadius = 0.0f;
  bool hasTerrain = false;
  std::string terrainTextureName;
  float terrainTextureXScale = 1.0f, terrainTextureYScale = 1.0f;
  float colorTintR = 0.0f, colorTintG = 0.0f, colorTintB = 0.0f, colorTintA = 1.0f;
  bool terrainTextureCentralize = false;
  float terrainTextureUOffset = 0.0f, terrainTextureVOffset = 0.0f;
  bool hasSurface = false;
  std::string surfaceTextureName;
  float surfaceHeight = 1.0f, surfaceOffset = 0.0f;
  EmbeddedAxis x, y;
  float startDelay = 0.1f;
  bool isLethal = false;
  bool hasWideZoomArea = false;  // the key was given
  bool wideZoomArea = false;
  bool noCollision = false;
};

// Reads the text (empty or broken: every default; a value of the wrong type
// keeps its default), then shortens the phase times of the axes that ask for
// it by half the speed-up, to no less than 0.5 s.
EmbeddedParams readEmbeddedParams(const std::string& text, float speedUp);

// What one frame of motion asks of the object.
struct EmbeddedStep {
  bool moved = false;        // set the body to rest + offset
  float offsetX = 0.0f, offsetY = 0.0f;
  const std::string* sounds[4] = {nullptr, nullptr, nullptr, nullptr};  // to play this frame
  int soundCount = 0;
};

class EmbeddedMotion {
 public:
  explicit EmbeddedMotion(const EmbeddedParams& params);

  // One frame of dt seconds. distanceToTrigger is the vehicle chassis'
  // distance to the trigger point, negative without a vehicle.
  // restX/restY are moved when a one-way axis completes.
  EmbeddedStep step(double dt, float distanceToTrigger, float& restX, float& restY, bool soundOn);

  bool isActive() const { return active; }
  bool triggerArmed() const { return armed; }
  int cycles(int axis) const { return axis == 0 ? countX : countY; }

 private:
  // The axis' offset this frame; false when it adds nothing.
  bool advanceAxis(const EmbeddedAxis& axis, float& timer, int& count, bool& upHandled, float& rest,
                   float& offset, EmbeddedStep& out, bool soundOn);

  const EmbeddedParams& params;
  bool active;
  bool armed;
  float startTimer = 0.0f;
  float timerX = 0.0f, timerY = 0.0f;
  int countX = 0, countY = 0;
  bool upHandledX = false, upHandledY = false;
};
