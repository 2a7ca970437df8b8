#pragma once
// Textures by file name, shared by everything that draws the same picture.
#include <map>
#include <string>
#include <vector>

#include "base/CCObject.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

class CCImage;

class CCTextureCache : public CCObject {
 public:
  static CCTextureCache* sharedTextureCache();
  static void purgeSharedTextureCache();

  ~CCTextureCache() override;

  // Returns the texture of an image file, made once; null and one log line
  // with the path when it cannot be read or its header is not a picture's.
  // A new texture is parked: it reads the file's pixels when first drawn.
  // Not autoreleased: the cache holds it.
  CCTexture2D* addImage(const char* path);
  // Makes a texture of an image under a key of the caller's choosing.
  CCTexture2D* addUIImage(CCImage* image, const char* key);
  CCTexture2D* textureForKey(const char* key);

  void removeTexture(CCTexture2D* texture);
  void removeTextureForKey(const char* key);
  // Drops textures nobody but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  // Parks every file-backed texture not drawn since the given use period
  // (CCTexture2D::beginUsePeriod); returns how many went.
  size_t parkTexturesUnusedSince(unsigned int usePeriod);

  // Has the picture of an image file decoded on a worker thread, so its
  // first draw only uploads it (TextureDecodeAhead). Nothing happens for a
  // texture already on the GPU; a file not yet in the cache is decoded for
  // the texture addImage makes of it later.
  void decodeAhead(const char* path);
  void decodeAhead(const CCTexture2D* texture);
  // Frees what was decoded ahead and not drawn, and drops what is queued.
  void dropDecodedAhead();

  // The files of the file-backed textures drawn since the use period began
  // and still on the GPU, in no particular order.
  std::vector<std::string> sourceFilesDrawnSince(unsigned int usePeriod) const;

  size_t textureCount() const { return m_textures.size(); }

 private:
  CCTextureCache() = default;
  std::string keyFor(const char* path) const;

  std::map<std::string, CCTexture2D*> m_textures;
};

}  // namespace cocos2d
