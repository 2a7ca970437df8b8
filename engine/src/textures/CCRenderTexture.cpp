/*
 * Draws scene content into a texture through a framebuffer and shows that texture with a sprite.
 * Drawing goes between begin() and end(): begin() saves the current framebuffer, viewport, scissor
 * switch and matrices and sets its own, and end() puts them back. visit() then draws the sprite
 * like any other node. readPixels() fetches the content for newCCImage() and saveToFile(). Batched
 * draws are flushed before the target changes, so that they land in the framebuffer they were
 * meant for.
 */
#include "textures/CCRenderTexture.h"
#include "nodes/CCDrawDamage.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/CCCommon.h"
#include "gl/CCGLContextListeners.h"
#include "gl/ccGLStateCache.h"
#include "gl/kmGLMatrixStack.h"
#include "sprites/CCSprite.h"
#include "support/AtomicFile.h"
#include "support/CCFileUtils.h"
#include "textures/CCImage.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

// The first callback only forgets the framebuffer name, without deleting it, and abandons an open
// pass. The second attaches a new framebuffer to the existing texture object, whose GL name must
// be valid again by then, and clears it because the old pixels are gone.
CCRenderTexture::CCRenderTexture()
    : m_contextListener(std::make_unique<CCGLContextListener>(
          CCGLRebuildPhase::RenderTargets,
          [this] {
            m_uFBO = 0;
            m_bDrawing = false;
          },
          [this] {
            if (m_pTexture && createFramebuffer()) clear(0.0f, 0.0f, 0.0f, 0.0f);
          })) {}

CCRenderTexture::~CCRenderTexture() {
  // An open pass is closed first, since end() restores the previous target and still uses
  // m_pTexture.
  if (m_bDrawing) end();
  CC_SAFE_RELEASE(m_pSprite);
  CC_SAFE_RELEASE(m_pTexture);
  if (m_uFBO) {
    ccGLFlushPendingDraws();
    glDeleteFramebuffers(1, &m_uFBO);
  }
}

CCRenderTexture* CCRenderTexture::create(int w, int h) {
  auto* texture = new CCRenderTexture();
  if (texture->initWithWidthAndHeight(w, h)) {
    texture->autorelease();
    return texture;
  }
  delete texture;
  return nullptr;
}

// Sets up texture, framebuffer and sprite, in that order because each needs the one before. On
// failure the parts already made stay in the members, and the destructor run by create() frees
// them.
bool CCRenderTexture::initWithWidthAndHeight(int w, int h) {
  if (!CCNode::init() || w <= 0 || h <= 0) return false;
  ccGLFlushPendingDraws();
  m_width = w;
  m_height = h;
  // Transparent to start with; a context loss clears it again (below), so it
  // keeps no copy of its pixels.
  m_pTexture = new CCTexture2D();
  if (!m_pTexture->initBlank(kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(w), static_cast<unsigned>(h))) {
    CCLog("CCRenderTexture: cannot create a %dx%d texture", w, h);
    return false;
  }
  // Drawn with premultiplied blending, so its content is premultiplied.
  m_pTexture->setHasPremultipliedAlpha(true);

  if (!createFramebuffer()) return false;

  m_pSprite = CCSprite::createWithTexture(m_pTexture);
  if (!m_pSprite) return false;
  // The sprite comes autoreleased, so it is retained here and released in the destructor. The
  // texture was made with new and already belongs to this object.
  m_pSprite->retain();
  // GL stores the bottom row first, so without the flip the picture would appear upside down. The
  // zero anchor puts the sprite's corner at this node's origin, so it fills the content size set
  // below.
  m_pSprite->setFlipY(true);
  m_pSprite->setAnchorPoint(CCPointZero);
  setContentSize(CCSize(static_cast<float>(w), static_cast<float>(h)));
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  return true;
}

// Overwrites m_uFBO, so no live framebuffer may be held there when this is called. The previous
// binding is restored on success and failure alike, and an incomplete framebuffer keeps its name
// in m_uFBO for the destructor to delete.
bool CCRenderTexture::createFramebuffer() {
  GLint oldFBO = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
  glGenFramebuffers(1, &m_uFBO);
  glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    CCLog("CCRenderTexture: framebuffer incomplete (0x%x)", status);
    return false;
  }
  return true;
}

// Does nothing if a pass is already open or there is no framebuffer. Since the previous binding is
// saved, a pass on another render texture can be nested inside this one, as long as the inner one
// ends first.
void CCRenderTexture::begin() {
  if (m_bDrawing || !m_uFBO) return;
  // Drawing into a target while the scene is drawn is the drawer's own GL.
  CCDrawTracking::noteGLCall();
  // What was drawn before belongs to the previous target.
  ccGLFlushPendingDraws();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
  glGetIntegerv(GL_VIEWPORT, m_oldViewport);
  m_bOldScissor = glIsEnabled(GL_SCISSOR_TEST);

  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmMat4 ortho;
  // The projection is in points and the viewport below in pixels: a width of 512 at content scale
  // 2 spans 256 units across 512 pixels.
  kmMat4OrthographicProjection(&ortho, 0.0f, static_cast<float>(m_width) / m_fContentScale, 0.0f,
                               static_cast<float>(m_height) / m_fContentScale, -1024.0f, 1024.0f);
  kmGLLoadMatrix(&ortho);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  kmGLLoadIdentity();

  glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
  glViewport(0, 0, m_width, m_height);
  // The scene's scissor box would otherwise clip drawing into the target, and glClear() obeys it
  // too.
  glDisable(GL_SCISSOR_TEST);
  m_bDrawing = true;
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  // Without an open pass the scene's own framebuffer is still bound, and the clear would wipe that
  // instead.
  if (!m_bDrawing) return;
  GLfloat oldClear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, oldClear);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear colour is global GL state, so the old one is put back for whoever clears next.
  glClearColor(oldClear[0], oldClear[1], oldClear[2], oldClear[3]);
}

void CCRenderTexture::end() {
  if (!m_bDrawing) return;
  // Has to come before the framebuffer is switched back, or draws still waiting in the batch would
  // go to the previous target.
  ccGLFlushPendingDraws();
  if (m_pTexture) m_pTexture->noteContentChanged();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
  glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
  // begin() always turns the scissor test off, so it only needs turning on again if it was on
  // before.
  if (m_bOldScissor) glEnable(GL_SCISSOR_TEST);
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPopMatrix();
  // The modelview stack is popped last, which leaves modelview as the current matrix mode, just as
  // begin() leaves it.
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPopMatrix();
  m_bDrawing = false;
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

// The sprite is walked in either case; a node the walk does not trust also adds an unbounded area.
void CCRenderTexture::describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) {
  if (!walk.trusts(this)) walk.addUnbounded();
  // visit() draws the sprite showing the target, not the children.
  if (m_pSprite) walk.walkNode(m_pSprite, toWorld);
}

void CCRenderTexture::visit() {
  if (!m_bVisible || !m_pSprite) return;
  const CCDrawTracking::NodeScope drawing(this);
  kmGLPushMatrix();
  transform();
  m_pSprite->visit();
  draw();
  kmGLPopMatrix();
}

// Reads the target as RGBA with the top row first. topDownRgba is written only on success. The
// framebuffer binding is restored, so this can also be called while a pass is open.
bool CCRenderTexture::readPixels(std::vector<unsigned char>& topDownRgba) {
  if (!m_uFBO) return false;
  ccGLFlushPendingDraws();
  // Only errors of the read itself count.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint oldFBO = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
  glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
  const size_t rowBytes = static_cast<size_t>(m_width) * 4;
  std::vector<unsigned char> bottomUp(rowBytes * m_height);
  // Rows are packed without padding, to match rowBytes; afterwards 4, GL's default, is set again.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
  if (glGetError() != GL_NO_ERROR) return false;
  topDownRgba.resize(bottomUp.size());
  for (int y = 0; y < m_height; ++y) {
    // Reverses the row order: with a height of 3, output rows 0, 1 and 2 come from rows 2, 1 and 0
    // as read.
    std::memcpy(&topDownRgba[static_cast<size_t>(y) * rowBytes],
                &bottomUp[static_cast<size_t>(m_height - 1 - y) * rowBytes], rowBytes);
  }
  return true;
}

// The caller owns the returned image and must release it; null means the read or the set-up
// failed. The raw format suits these pixels, because both sides use premultiplied colour.
CCImage* CCRenderTexture::newCCImage() {
  std::vector<unsigned char> pixels;
  if (!readPixels(pixels)) return nullptr;
  auto* image = new CCImage();
  if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::kFmtRawData, m_width,
                                m_height)) {
    image->release();
    return nullptr;
  }
  return image;
}

// The name is taken relative to the writable folder. The format argument alone chooses the
// encoder, PNG or otherwise JPEG at quality 90, whatever extension the name has.
bool CCRenderTexture::saveToFile(const char* name, tCCImageFormat format) {
  if (!name || !*name) return false;
  const std::string folder = CCFileUtils::sharedFileUtils()->getWriteablePath();
  if (folder.empty()) {
    CCLog("CCRenderTexture: no writable folder for \"%s\"", name);
    return false;
  }
  std::vector<unsigned char> pixels;
  if (!readPixels(pixels)) {
    CCLog("CCRenderTexture: cannot read the picture for \"%s\"", name);
    return false;
  }
  std::vector<unsigned char> encoded;
  const bool encodedOk = format == kCCImageFormatPNG
                             ? CCImage::encodePng(pixels.data(), m_width, m_height, encoded)
                             : CCImage::encodeJpeg(pixels.data(), m_width, m_height, 90, encoded);
  if (!encodedOk) {
    CCLog("CCRenderTexture: cannot encode \"%s\"", name);
    return false;
  }
  std::string error;
  if (!detail::writeFileAtomically(folder + name, encoded.data(), encoded.size(), error)) {
    CCLog("CCRenderTexture: cannot save \"%s\": %s", name, error.c_str());
    return false;
  }
  return true;
}

}  // namespace cocos2d
