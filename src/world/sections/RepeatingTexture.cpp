/*
 * Loads a texture through the shared cache, trying the resolved file and then the plain name with
 * .png, and sets it to tile.
 */
#include "world/sections/RepeatingTexture.h"

#include <string>

#include "foundation/AssetVariant.h"

using namespace cocos2d;

CCTexture2D* loadRepeatingTexture(const char* name, const char* what) {
  if (!name || !*name) return nullptr;
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* texture = cache->addImage(resolveTextureFile(name).c_str());
  if (!texture) texture = cache->addImage((std::string(name) + ".png").c_str());
  if (!texture) {
    CCLog("%s texture \"%s\" is missing: it is left out", what, name);
    return nullptr;
  }
  texture->retain();
  // The cache hands out one texture per file, so these settings apply to its other users too.
  ccTexParams repeat{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT};
  texture->setTexParameters(repeat);
  return texture;
}
