#pragma once
// The game's application object: the start-up sequence, the lifecycle and
// per-frame hooks, the music and the collection of purchases and video
// rewards into the player's totals. It fills the display facts at start-up
// and serves game code through AppServices while it exists.
#include <functional>
#include <string>
#include <vector>

#include "director/CCApplication.h"
#include "foundation/AppServices.h"
#include "foundation/TextureParking.h"

namespace cocos2d {
class CCGLProgram;
}

class AppDelegate : public cocos2d::CCApplication, public AppServices {
 public:
  AppDelegate();
  ~AppDelegate() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void applicationFrameUpdate(double dt) override;
  void applicationLateFrameUpdate(double dt) override;
  void applicationDidRecreateGLContext() override;

  // AppServices.
  void setMusic(int mode, const std::string& file, float volume) override;
  float musicSeconds() const override { return musicTimer; }
  bool takeCrackSoundTurn(float gap) override;
  void whenNextScreenSettles(std::function<void(unsigned int usePeriod)> settled) override;
  void showPurchaseRewardMessage() override;
  int settingInt(const std::string& key, int defaultValue) override;
  std::string settingString(const std::string& key, const std::string& defaultValue) override;

  // Start-up steps 4 and 5 for a frame size and display scale: the design
  // resolution and the display facts.
  void applyDesignResolution(float frameWidth, float frameHeight, double displayScale);

  int musicMode = 0;       // 0 none, 1 the default track, 2 a caller's track
  float musicVolume = 0.0f;
  double texturePurgeTimer = 0.0;
  TextureParking textureParking;
  float musicTimer = 0.0f;  // seconds since the music mode last changed
  float crackSoundTimer = 0.0f;  // grows with the frames while below 0.25 s
  // The shader programs made at start-up, retained here and released with
  // the application; code finds them by key in the shader cache.
  std::vector<cocos2d::CCGLProgram*> shaderPrograms;

  // Seams for tests: the remote integer and text settings (settingInt and
  // settingString; the host's own when empty) and ending the process.
  std::function<int(const std::string& key, int defaultValue)> remoteInt;
  std::function<std::string(const std::string& key, const std::string& defaultValue)> remoteString;
  std::function<void(int status)> exitProcess;
};

// The one application object, from its construction until its destruction.
extern AppDelegate* appDelegate;
