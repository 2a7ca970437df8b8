#pragma once
// The loading screen: the first scene of the game. It preloads sounds and
// textures, then compiles and links the shader programs, a slice per frame
// within a wall-clock budget, and fades to the first screen (the vehicle tab)
// when done.
#include <chrono>
#include <functional>
#include <list>
#include <memory>

#include "cocos2d.h"
#include "foundation/LoadTask.h"

class QZSprite;
class DynamicFont;

class AssetLoader : public cocos2d::CCLayer {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static AssetLoader* create();
  ~AssetLoader() override;

  bool init() override;
  void draw() override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;
  void keyBackClicked() override;
  void tick(float dt);

  // The screen the loader fades to when done; the menus install the vehicle
  // tab at start-up. Without one the loader stays.
  using ScreenMaker = std::function<cocos2d::CCScene*()>;
  static void setFirstScreen(ScreenMaker maker);
  // Work for the wait once loading is done (it starts the wait's first frame):
  // what a later screen would otherwise do in its first frame.
  static void setWaitWork(std::function<void()> work);

  // Tests: the clock the frame budget is measured with.
  static void setClock(Clock clock);
  // Tests: replaces the sound and texture tasks before the first frame.
  void replaceOwnTasks(std::list<std::unique_ptr<LoadTask>> tasks) { ownTasks = std::move(tasks); }

  // The sound files and texture base names queued at start, in order.
  static const std::vector<const char*>& soundFiles();
  static std::vector<std::string> textureNames();
  // The bitmap font's page texture for the device, and the rule behind it.
  static const char* fontPageName();
  static const char* fontPageFor(bool hdAssets, int resolutionTier);

  // Progress of the bar, 0 … 1.
  float progress() const;

  static constexpr double kFrameBudget = 1.0 / 30.0;
  static constexpr int kExtraSteps = 13;

  std::list<std::unique_ptr<LoadTask>> ownTasks;
  int ownTaskCountAtStart = 0;
  int totalSteps = 0;
  int shaderTaskIndex = 0;
  float finishedTime = 0.0f;
  float minimumWait = 0.5f;
  bool finished = false;
  bool holdStarted = false;

  QZSprite* background = nullptr;
  QZSprite* gameLogo = nullptr;
  QZSprite* makerLogo = nullptr;
  DynamicFont* versionLabel = nullptr;
  DynamicFont* loadingLabel = nullptr;
  bool screenBuilt = false;

 private:
  void buildScreen();
  void finish(float dt);
};
