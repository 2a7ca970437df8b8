#pragma once
// One picture inside a texture: its rectangle (in texture pixels), whether
// it is stored turned 90° clockwise, and where the trimmed rectangle sits
// inside the untrimmed picture (offset of the centres, y up).
#include <string>

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace cocos2d {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
 public:
  CCSpriteFrame() = default;
  ~CCSpriteFrame() override;

  static CCSpriteFrame* create(const char* filename, const CCRect& rect);
  static CCSpriteFrame* create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                               const CCSize& originalSize);
  static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
  static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                          const CCPoint& offset, const CCSize& originalSize);

  bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
  bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                       const CCSize& originalSize);
  // The texture is loaded from the file on first use.
  bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                               const CCSize& originalSize);

  // Content scale is always 1, so points and pixels agree.
  const CCRect& getRect() const { return m_obRect; }
  void setRect(const CCRect& rect) { m_obRect = rect; }
  const CCRect& getRectInPixels() const { return m_obRect; }
  void setRectInPixels(const CCRect& rect) { m_obRect = rect; }
  bool isRotated() const { return m_bRotated; }
  void setRotated(bool rotated) { m_bRotated = rotated; }
  const CCPoint& getOffset() const { return m_obOffset; }
  void setOffset(const CCPoint& offset) { m_obOffset = offset; }
  const CCPoint& getOffsetInPixels() const { return m_obOffset; }
  void setOffsetInPixels(const CCPoint& offset) { m_obOffset = offset; }
  // The untrimmed size.
  const CCSize& getOriginalSize() const { return m_obOriginalSize; }
  void setOriginalSize(const CCSize& size) { m_obOriginalSize = size; }
  const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSize; }
  void setOriginalSizeInPixels(const CCSize& size) { m_obOriginalSize = size; }

  // Null when the texture file cannot be loaded.
  CCTexture2D* getTexture();
  void setTexture(CCTexture2D* texture);

 private:
  CCRect m_obRect;
  bool m_bRotated = false;
  CCPoint m_obOffset;
  CCSize m_obOriginalSize;
  CCTexture2D* m_pobTexture = nullptr;  // retained
  std::string m_strTextureFilename;
};

}  // namespace cocos2d
