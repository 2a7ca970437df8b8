#pragma once
// The game's application object. This part holds what every screen reads
// from it: the resolution tier with its label scale, the screen size class
// and the music state, plus the bitmap-label factory and the HD-art check.
#include <cstdint>
#include <string>
#include <vector>

#include "director/CCApplication.h"

namespace cocos2d {
class CCGLProgram;
class CCLabelBMFont;
}

class AppDelegate : public cocos2d::CCApplication {
 public:
  AppDelegate();
  ~AppDelegate() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // A label in the game font of the current tier (tier 1 without an
  // application object). Unless keepScale, a tier 0 or 2 font gets the tier's
  // label scale inside the label, so its node scale stays 1. Null when the
  // font cannot be loaded.
  static cocos2d::CCLabelBMFont* createBitmapLabel(const char* text, float width, bool keepScale = false);

  int resolutionTier = 1;  // 0 low, 1 normal, 2 high resolution
  float labelScale = 1.0f;  // 2.05 for tier 0, 1.0 for tier 1, 0.45 for tier 2
  int screenLongSide = 0;  // longer window side in pixels, measured at start-up
  int musicMode = 0;       // 0 none, 1 the default track, 2 a caller's track
  float musicVolume = 0.0f;
  double texturePurgeTimer = 0.0;
  float musicTimer = 0.0f;  // seconds since the music mode last changed
  // The shader programs made at start-up, retained here and released with
  // the application; code finds them by key in the shader cache.
  std::vector<cocos2d::CCGLProgram*> shaderPrograms;
};

// The one application object, from its construction until its destruction.
extern AppDelegate* appDelegate;

// Whether HD art and fonts are used: always, except on a phone whose
// application memory limit is 400 MiB or less.
bool useHDAssets();
// The same rule for a given device family name and memory limit in bytes.
bool useHDAssetsFor(const std::string& deviceFamily, std::uint64_t memoryLimitBytes);
