#pragma once
// Small units of start-up loading, run one after another within the loading
// screen's per-frame budget.
#include <string>
#include <vector>

namespace cocos2d {
class CCTexture2D;
}

class LoadTask {
 public:
  virtual ~LoadTask() = default;
  // Performs the load once. A file that cannot be loaded is the engine's
  // matter: the task has still run.
  virtual void run() = 0;
  virtual void onAfterRun() {}
};

// Preloads one sound effect.
class LoadAudioTask : public LoadTask {
 public:
  explicit LoadAudioTask(std::string fileName) : fileName(std::move(fileName)) {}
  void run() override;
  std::string fileName;
};

// Loads a texture (retained for the whole process) or a sprite sheet's frames.
class LoadTextureTask : public LoadTask {
 public:
  LoadTextureTask(std::string baseName, bool isSpriteSheet) : isSpriteSheet(isSpriteSheet), baseName(std::move(baseName)) {}
  void run() override;
  bool isSpriteSheet = false;
  std::string baseName;
};

// Every texture a texture task loaded, retained once per load so the
// once-a-second purge of unused textures never drops them.
extern std::vector<cocos2d::CCTexture2D*> preloadedTextures;
// The shader compile and link tasks in registration order. They stay after
// running: a rebuild of the GL context runs them again.
extern std::vector<LoadTask*> shaderTaskList;

// Releases the preloaded textures and deletes the shader tasks.
void releasePreloadedResources();
