#pragma once
// The game's application object: the start-up sequence, the lifecycle and
// per-frame hooks, music and click sound, the bitmap-label factory and the
// collection of purchases and video rewards into the player's totals.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "director/CCApplication.h"
#include "foundation/TextureParking.h"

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
  void applicationFrameUpdate(double dt) override;
  void applicationLateFrameUpdate(double dt) override;
  void applicationDidRecreateGLContext() override;

  // A label in the game font of the current tier (tier 1 without an
  // application object). Unless keepScale, a tier 0 or 2 font gets the tier's
  // label scale inside the label, so its node scale stays 1. Null when the
  // font cannot be loaded.
  static cocos2d::CCLabelBMFont* createBitmapLabel(const char* text, float width, bool keepScale = false);

  // 0 stops the music, 1 plays the default track, 2 the given file. The same
  // mode again changes nothing, whatever the file or volume.
  void setMusic(int mode, const std::string& file, float volume);

  // Takes over the purchases and video rewards completed on other threads.
  // Safe to call every frame.
  void showPurchaseRewardMessage();

  // Start-up steps 4 and 5 for a frame size and display scale.
  void applyDesignResolution(float frameWidth, float frameHeight, double displayScale);

  int resolutionTier = 1;  // 0 low, 1 normal, 2 high resolution
  float labelScale = 1.0f;  // 2.05 for tier 0, 1.0 for tier 1, 0.45 for tier 2
  int screenLongSide = 0;  // longer window side in pixels, measured at start-up
  int musicMode = 0;       // 0 none, 1 the default track, 2 a caller's track
  float musicVolume = 0.0f;
  double texturePurgeTimer = 0.0;
  TextureParking textureParking;
  float musicTimer = 0.0f;  // seconds since the music mode last changed
  int menuVariant = 0;
  bool fastNightShaders = false;
  float crackSoundTimer = 0.0f;  // grows with the frames while below 0.25 s
  // The shader programs made at start-up, retained here and released with
  // the application; code finds them by key in the shader cache.
  std::vector<cocos2d::CCGLProgram*> shaderPrograms;

  // Seams for tests: the remote integer and text settings and ending the process.
  std::function<int(const std::string& key, int defaultValue)> remoteInt;
  std::function<std::string(const std::string& key, const std::string& defaultValue)> remoteString;
  std::function<void(int status)> exitProcess;
};

// The one application object, from its construction until its destruction.
extern AppDelegate* appDelegate;

// Plays the button click when sounds are on.
void playClickSound();

// Whether HD art and fonts are used: always, except on a phone whose
// application memory limit is 400 MiB or less.
bool useHDAssets();
// The same rule for a given device family name and memory limit in bytes.
bool useHDAssetsFor(const std::string& deviceFamily, std::uint64_t memoryLimitBytes);
