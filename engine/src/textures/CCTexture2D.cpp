#include "textures/CCTexture2D.h"

#include "base/CCCommon.h"
#include "gl/ccGLStateCache.h"
#include "textures/CCImage.h"

namespace cocos2d {

CCTexture2D::~CCTexture2D() { releaseGLTexture(); }

void CCTexture2D::releaseGLTexture() {
  if (m_uName) ccGLDeleteTexture(m_uName);
  m_uName = 0;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
  if (pixelsWide == 0 || pixelsHigh == 0) return false;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (maxSize > 0 && (pixelsWide > static_cast<unsigned int>(maxSize) ||
                      pixelsHigh > static_cast<unsigned int>(maxSize))) {
    CCLog("CCTexture2D: %ux%u exceeds the largest texture size %d", pixelsWide, pixelsHigh, maxSize);
    return false;
  }
  GLenum format = GL_RGBA;
  switch (pixelFormat) {
    case kCCTexture2DPixelFormat_RGBA8888: format = GL_RGBA; break;
    case kCCTexture2DPixelFormat_RGB888: format = GL_RGB; break;
    case kCCTexture2DPixelFormat_A8: format = GL_ALPHA; break;
  }
  releaseGLTexture();
  glGenTextures(1, &m_uName);
  ccGLBindTexture2D(m_uName);
  // Rows are tightly packed whatever the width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(pixelsWide),
               static_cast<GLsizei>(pixelsHigh), 0, format, GL_UNSIGNED_BYTE, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  m_uPixelsWide = pixelsWide;
  m_uPixelsHigh = pixelsHigh;
  m_ePixelFormat = pixelFormat;
  m_tContentSize = contentSize;
  m_bHasPremultipliedAlpha = false;
  return true;
}

bool CCTexture2D::initWithImage(CCImage* image) {
  if (!image || !image->getData()) return false;
  if (!initWithData(image->getData(), kCCTexture2DPixelFormat_RGBA8888, image->getWidth(),
                    image->getHeight(), CCSize(image->getWidth(), image->getHeight()))) {
    return false;
  }
  m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
  return true;
}

void CCTexture2D::setTexParameters(ccTexParams* texParams) {
  if (!texParams || !m_uName) return;
  ccGLBindTexture2D(m_uName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams->minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams->magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams->wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams->wrapT));
}

void CCTexture2D::setFilters(GLint filter) {
  if (!m_uName) return;
  ccGLBindTexture2D(m_uName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void CCTexture2D::setAntiAliasTexParameters() { setFilters(GL_LINEAR); }

void CCTexture2D::setAliasTexParameters() { setFilters(GL_NEAREST); }

}  // namespace cocos2d
