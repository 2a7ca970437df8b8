/*
 * Runs the audio and texture loads of start-up through the engine's shared caches and holds the
 * lists that keep textures and shader tasks until releasePreloadedResources.
 */
#include "foundation/LoadTask.h"

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "foundation/AssetVariant.h"

using namespace cocos2d;

std::vector<CCTexture2D*> preloadedTextures;
std::vector<LoadTask*> shaderTaskList;

void LoadAudioTask::run() { CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(fileName.c_str()); }

void LoadTextureTask::run() {
  if (isSpriteSheet) {
    const std::string sheet = resolvePlistFile(baseName, ".plist");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet.c_str());
    return;
  }
  const std::string file = resolveTextureFile(baseName);
  // Parked until first drawn: a screen that never shows it costs no texture memory.
  if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str())) {
    // Each push is paired with one retain, so a texture loaded twice is listed twice and released
    // twice.
    texture->retain();
    preloadedTextures.push_back(texture);
  }
}

void releasePreloadedResources() {
  for (CCTexture2D* texture : preloadedTextures) texture->release();
  preloadedTextures.clear();
  // The list owns its tasks, so they must come from new.
  for (LoadTask* task : shaderTaskList) delete task;
  shaderTaskList.clear();
}
