#include "textures/CCTextureCache.h"

#include "base/CCCommon.h"
#include "support/CCFileUtils.h"
#include "textures/CCImage.h"
#include "textures/ImageCodec.h"

#include <memory>

namespace cocos2d {

namespace {
CCTextureCache* g_sharedTextureCache = nullptr;
}

CCTextureCache* CCTextureCache::sharedTextureCache() {
  if (!g_sharedTextureCache) g_sharedTextureCache = new CCTextureCache();
  return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() {
  if (g_sharedTextureCache) g_sharedTextureCache->release();
  g_sharedTextureCache = nullptr;
}

CCTextureCache::~CCTextureCache() { removeAllTextures(); }

std::string CCTextureCache::keyFor(const char* path) const {
  return CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
  if (!path || !*path) {
    CCLog("CCTextureCache: empty image path");
    return nullptr;
  }
  const std::string key = keyFor(path);
  if (CCTexture2D* cached = textureForKey(key.c_str())) return cached;
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> bytes(CCFileUtils::sharedFileUtils()->getFileData(key.c_str(), "rb", &size));
  if (!bytes) return nullptr;  // the file layer logged the path
  // The header gives the size; the pixels are decoded when first drawn, so
  // a scene built behind another one holds no pictures until it shows.
  int width = 0;
  int height = 0;
  if (!detail::probeImage(bytes.get(), size, width, height)) {
    CCLog("CCImage: cannot decode image \"%s\"", key.c_str());
    return nullptr;
  }
  auto* texture = new CCTexture2D();
  if (!texture->initParked(static_cast<unsigned int>(width), static_cast<unsigned int>(height), key)) {
    CCLog("CCTextureCache: cannot create a texture from \"%s\"", path);
    texture->release();
    return nullptr;
  }
  m_textures[key] = texture;
  return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
  if (!image) return nullptr;
  if (key) {
    if (CCTexture2D* cached = textureForKey(key)) return cached;
  }
  auto* texture = new CCTexture2D();
  if (!texture->initWithImage(image)) {
    texture->release();
    return nullptr;
  }
  if (!key) {
    texture->autorelease();
    return texture;
  }
  m_textures[key] = texture;
  return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
  if (!key) return nullptr;
  auto it = m_textures.find(key);
  if (it == m_textures.end()) it = m_textures.find(keyFor(key));
  return it == m_textures.end() ? nullptr : it->second;
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second == texture) {
      it->second->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

void CCTextureCache::removeTextureForKey(const char* key) {
  if (!key) return;
  auto it = m_textures.find(key);
  if (it == m_textures.end()) it = m_textures.find(keyFor(key));
  if (it == m_textures.end()) return;
  it->second->release();
  m_textures.erase(it);
}

void CCTextureCache::removeUnusedTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    if (it->second->retainCount() == 1) {
      it->second->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

size_t CCTextureCache::parkTexturesUnusedSince(unsigned int usePeriod) {
  size_t parked = 0;
  for (auto& [key, texture] : m_textures) {
    if (texture->isParked() || texture->lastUsePeriod() >= usePeriod) continue;
    if (texture->park()) ++parked;
  }
  return parked;
}

void CCTextureCache::removeAllTextures() {
  for (auto& [key, texture] : m_textures) texture->release();
  m_textures.clear();
}

}  // namespace cocos2d
