/*
 * Loads a picture through the shared cache, sets it to repeat, and returns it with one reference
 * that the caller must release; a null or empty name gives null.
 */
#include "world/backdrops/BackdropTexture.h"

#include "cocos2d.h"

using namespace cocos2d;

CCTexture2D* loadRepeatingBackdropTexture(const char* file) {
  if (!file || !*file) return nullptr;
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
  if (!texture) {
    CCLog("Backdrop picture \"%s\" could not be loaded", file);
    return nullptr;
  }
  texture->retain();
  texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
  return texture;
}
