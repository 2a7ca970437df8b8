/*
 * Describes one image inside a larger texture: its rectangle, whether it is stored rotated, and
 * the offset and original size that go with it. The texture is either handed over at creation or
 * named by file and loaded on the first getTexture(); in both cases setTexture() holds the
 * reference that the destructor releases.
 */
#include "sprites/CCSpriteFrame.h"

#include "base/ccMacros.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {
// Common path of the create functions: a frame whose init fails is deleted, a good one is returned
// autoreleased, so callers retain it to keep it.
template <typename Init>
CCSpriteFrame* makeFrame(Init&& init) {
  auto* frame = new CCSpriteFrame();
  if (init(frame)) {
    frame->autorelease();
    return frame;
  }
  delete frame;
  return nullptr;
}
}  // namespace

CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pobTexture); }

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect) {
  // The short form means unrotated, no offset, and an original size equal to the rectangle's.
  return create(filename, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated,
                                     const CCPoint& offset, const CCSize& originalSize) {
  return makeFrame([&](CCSpriteFrame* f) {
    return f->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
  });
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return createWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
  return makeFrame([&](CCSpriteFrame* f) { return f->initWithTexture(texture, rect, rotated, offset, originalSize); });
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return initWithTexture(texture, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                    const CCPoint& offset, const CCSize& originalSize) {
  setTexture(texture);
  m_obRect = rect;
  m_bRotated = rotated;
  m_obOffset = offset;
  m_obOriginalSize = originalSize;
  return true;
}

// Only stores the name, so a file that cannot be loaded does not fail here but shows up later as a
// null getTexture(). A null name is the sole failure.
bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
  if (!filename) return false;
  m_strTextureFilename = filename;
  return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

CCTexture2D* CCSpriteFrame::getTexture() {
  // A failed load leaves the member null, so the next call tries again.
  if (!m_pobTexture && !m_strTextureFilename.empty()) {
    setTexture(CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str()));
  }
  return m_pobTexture;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
  if (texture == m_pobTexture) return;
  // Retaining the new texture before releasing the old one keeps it alive even if the old one held
  // its last other reference.
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(m_pobTexture);
  m_pobTexture = texture;
}

}  // namespace cocos2d
