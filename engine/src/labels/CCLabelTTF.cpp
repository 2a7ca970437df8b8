/*
 * Shows text as a single sprite whose texture is a picture of the whole string. Setters store a
 * value and call updateTexture, which builds a key from everything that affects the picture and
 * stops if the key is the one last rendered. Otherwise it fills a request, has renderText produce
 * an RGBA bitmap and swaps the sprite's texture for a new one. The glyphs are rendered white, so
 * the sprite's colour can tint them without a new render.
 */
#include "labels/CCLabelTTF.h"

#include <sstream>

#include "base/CCCommon.h"
#include "labels/TextRasterizer.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

CCLabelTTF::CCLabelTTF() = default;
CCLabelTTF::~CCLabelTTF() = default;

CCLabelTTF* CCLabelTTF::create() {
  auto* label = new CCLabelTTF();
  if (label->init()) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
  // Zero dimensions mean no box: the bitmap takes its size from the text and lines break only at
  // newlines.
  return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter,
                kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment) {
  return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, CCTextAlignment hAlignment,
                               CCVerticalTextAlignment vAlignment) {
  auto* label = new CCLabelTTF();
  if (label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12.0f); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
  return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter,
                        kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment) {
  return initWithString(string, fontName, fontSize, dimensions, hAlignment,
                        kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const CCSize& dimensions, CCTextAlignment hAlignment,
                                CCVerticalTextAlignment vAlignment) {
  // The base sprite must be set up before updateTexture gives it a texture, and all fields must be
  // filled before that call reads them. The result is true even when the text yields no picture.
  if (!CCSprite::init()) return false;
  m_string = string ? string : "";
  m_fontName = fontName ? fontName : "";
  m_fontSize = fontSize;
  m_dimensions = dimensions;
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  updateTexture();
  return true;
}

void CCLabelTTF::setString(const char* label) {
  m_string = label ? label : "";
  updateTexture();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
  m_hAlignment = alignment;
  updateTexture();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment alignment) {
  m_vAlignment = alignment;
  updateTexture();
}

void CCLabelTTF::setDimensions(const CCSize& dimensions) {
  m_dimensions = dimensions;
  updateTexture();
}

void CCLabelTTF::setFontSize(float fontSize) {
  m_fontSize = fontSize;
  updateTexture();
}

void CCLabelTTF::setFontName(const char* fontName) {
  m_fontName = fontName ? fontName : "";
  updateTexture();
}

// With mustUpdateTexture false the values are only stored and appear at the next update, so
// several changes can share one render.
void CCLabelTTF::enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
  m_strokeColor = strokeColor;
  // Zero stands for no stroke, and negative sizes are folded into it.
  m_strokeSize = strokeSize > 0.0f ? strokeSize : 0.0f;
  if (mustUpdateTexture) updateTexture();
}

void CCLabelTTF::disableStroke(bool mustUpdateTexture) {
  m_strokeSize = 0.0f;
  if (mustUpdateTexture) updateTexture();
}

// The unnamed third float is ignored; the shadow has no blur setting here.
void CCLabelTTF::enableShadow(const CCSize& shadowOffset, float shadowOpacity, float, bool mustUpdateTexture) {
  m_shadowOffset = shadowOffset;
  m_shadowOpacity = clampf(shadowOpacity, 0.0f, 1.0f);
  if (mustUpdateTexture) updateTexture();
}

void CCLabelTTF::disableShadow(bool mustUpdateTexture) {
  // An opacity of zero is what the rasterizer reads as no shadow; the stored offset stays.
  m_shadowOpacity = 0.0f;
  if (mustUpdateTexture) updateTexture();
}

void CCLabelTTF::updateTexture() {
  // Everything the picture depends on; nothing changed, nothing to do.
  std::ostringstream key;
  // The separator keeps neighbouring fields apart, so text "ab" with font "c" does not give the
  // same key as "a" with "bc". A new field that changes the picture must be added here too, or its
  // setter will have no visible effect.
  key << displayedText() << '\x1f' << m_fontName << '\x1f' << m_fontSize << '\x1f'
      << m_dimensions.width << 'x' << m_dimensions.height << '\x1f' << m_hAlignment << m_vAlignment << '\x1f'
      << m_strokeSize << ',' << int(m_strokeColor.r) << ',' << int(m_strokeColor.g) << ',' << int(m_strokeColor.b)
      << '\x1f' << m_shadowOffset.width << ',' << m_shadowOffset.height << ',' << m_shadowOpacity;
  // The count makes the first call render whatever the stored key holds.
  if (m_renderCount > 0 && key.str() == m_renderedKey) return;
  // The key is stored before rendering, so a text that yields no bitmap is not tried again until
  // some input changes.
  m_renderedKey = key.str();
  ++m_renderCount;

  TextRenderRequest request;
  request.utf8 = displayedText();
  request.fontName = m_fontName;
  request.fontSize = m_fontSize;
  request.dimensions = m_dimensions;
  request.horizontal = m_hAlignment;
  request.vertical = m_vAlignment;
  request.strokeSize = m_strokeSize;
  request.strokeColor = m_strokeColor;
  request.shadowOffset = m_shadowOffset;
  request.shadowOpacity = m_shadowOpacity;
  const TextBitmap bitmap = renderText(request);
  m_lineCount = bitmap.lineCount;

  // A re-render keeps whatever blend function the game chose.
  const bool hadTexture = m_pobTexture != nullptr;
  // Read before setTexture, which may choose a blend function of its own. For a first texture
  // nothing is restored, and whatever setTexture left stands.
  const ccBlendFunc blend = m_sBlendFunc;
  // An empty bitmap means nothing to draw, so the old picture must go as well.
  if (bitmap.width == 0 || bitmap.height == 0) {
    setTexture(nullptr);
    setTextureRect(CCRectZero);
  } else {
    auto* texture = new CCTexture2D();
    const CCSize size(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
    if (texture->initWithData(bitmap.rgba.data(), kCCTexture2DPixelFormat_RGBA8888,
                              static_cast<unsigned int>(bitmap.width),
                              static_cast<unsigned int>(bitmap.height), size)) {
      // The rasterizer writes straight alpha. The flag has to be set before setTexture, so that
      // the sprite sees the right alpha mode when it takes the texture.
      texture->setHasPremultipliedAlpha(false);
      setTexture(texture);
      setTextureRect(CCRect(0, 0, size.width, size.height));
    } else {
      setTexture(nullptr);
      setTextureRect(CCRectZero);
    }
    // Drops the reference from new. After success the sprite holds its own; after a failure this
    // frees the texture.
    texture->release();
  }
  if (hadTexture) setBlendFunc(blend);
}

}  // namespace cocos2d
