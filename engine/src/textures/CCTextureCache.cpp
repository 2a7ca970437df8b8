/*
 * Maps keys to textures and holds one reference on each, so a picture is set up once and shared.
 * addImage reads just the header and stores a parked texture whose pixels come when it is first
 * drawn, while addUIImage uploads at once. Textures not used since a given period can be parked
 * again, and decodeAhead asks for their pixels before they are needed. Lookups hand out borrowed
 * pointers, so a caller that outlasts the entry has to retain the texture.
 */
#include "textures/CCTextureCache.h"

#include "base/CCCommon.h"
#include "support/CCFileUtils.h"
#include "textures/CCImage.h"
#include "textures/ImageCodec.h"
#include "textures/TextureDecodeAhead.h"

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
  // Back to null, so the next call to sharedTextureCache makes a fresh cache.
  g_sharedTextureCache = nullptr;
  // Its workers end with it; textures made later decode on first draw.
  TextureDecodeAhead::purgeShared();
}

CCTextureCache::~CCTextureCache() { removeAllTextures(); }

// Names that resolve to the same full path share one entry.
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
  // The key serves as the source file too, so the first draw reads the same path that was probed
  // here.
  if (!texture->initParked(static_cast<unsigned int>(width), static_cast<unsigned int>(height), key)) {
    CCLog("CCTextureCache: cannot create a texture from \"%s\"", path);
    texture->release();
    return nullptr;
  }
  // The reference from new becomes the map's own, which is why a count of 1 later means that
  // nobody else holds the texture.
  m_textures[key] = texture;
  return texture;
}

// A key already in use wins: the cached texture is returned and the image is not looked at.
// Without a key nothing is cached, and the autoreleased texture lives on only if the caller
// retains it.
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

// Tries the key as given first, because addUIImage stores keys that need not be paths, and then as
// a resolved path.
CCTexture2D* CCTextureCache::textureForKey(const char* key) {
  if (!key) return nullptr;
  auto it = m_textures.find(key);
  if (it == m_textures.end()) it = m_textures.find(keyFor(key));
  return it == m_textures.end() ? nullptr : it->second;
}

// Searches by value, so it walks the whole map. The release may destroy the texture; after that
// just its address is compared.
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
    // Only the map's reference is left. Parked or not makes no difference here.
    if (it->second->retainCount() == 1) {
      it->second->release();
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Parked textures stay in the map, so pointers to them remain valid. With usePeriod 7, a texture
// last used in 6 is parked and one used in 7 is left. Textures without a source file refuse and
// are not counted.
size_t CCTextureCache::parkTexturesUnusedSince(unsigned int usePeriod) {
  size_t parked = 0;
  for (auto& [key, texture] : m_textures) {
    if (texture->isParked() || texture->lastUsePeriod() >= usePeriod) continue;
    if (texture->park()) ++parked;
  }
  return parked;
}

void CCTextureCache::decodeAhead(const char* path) {
  if (!path || !*path) return;
  const std::string key = keyFor(path);
  if (CCTexture2D* cached = textureForKey(key.c_str())) {
    decodeAhead(cached);
    return;
  }
  // Requested under the same full path that addImage will record as the source file, so the first
  // draw can find the picture.
  TextureDecodeAhead::shared().request(key);
}

void CCTextureCache::decodeAhead(const CCTexture2D* texture) {
  // Only parked pictures in the common format are read back from files.
  if (!texture || !texture->isParked() || texture->getSourceFile().empty() ||
      texture->getPixelFormat() != kCCTexture2DPixelFormat_RGBA8888) {
    return;
  }
  TextureDecodeAhead::shared().request(texture->getSourceFile());
}

void CCTextureCache::dropDecodedAhead() {
  if (TextureDecodeAhead* ahead = TextureDecodeAhead::existing()) ahead->dropUnclaimed();
}

// Reports paths, so textures without a source file, such as those straight from addUIImage, are
// left out.
std::vector<std::string> CCTextureCache::sourceFilesDrawnSince(unsigned int usePeriod) const {
  std::vector<std::string> files;
  for (const auto& [key, texture] : m_textures) {
    // A texture made in the period counts as used; only a drawn one has left its parking.
    if (texture->isParked() || texture->getSourceFile().empty() || texture->lastUsePeriod() < usePeriod) continue;
    files.push_back(texture->getSourceFile());
  }
  return files;
}

void CCTextureCache::removeAllTextures() {
  // Gives up the map's references only; a texture retained elsewhere lives on outside the cache.
  for (auto& [key, texture] : m_textures) texture->release();
  m_textures.clear();
}

}  // namespace cocos2d
