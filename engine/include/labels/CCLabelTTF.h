#pragma once
// Text in a system font, rendered into the label's own texture: white RGB
// with coverage in alpha (not premultiplied), tinted by the sprite colour,
// with an optional rim (stroke) and drop shadow drawn into the texture.
// Font families are the game's names, mapped to installed fonts. The
// texture is rendered again only when text, font, size, dimensions,
// alignment, stroke or shadow change.
#include <string>

#include "labels/CCLabelProtocol.h"
#include "sprites/CCSprite.h"

namespace cocos2d {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
 public:
  CCLabelTTF();
  ~CCLabelTTF() override;

  static CCLabelTTF* create();
  static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
  static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                            const CCSize& dimensions, CCTextAlignment hAlignment);
  static CCLabelTTF* create(const char* string, const char* fontName, float fontSize,
                            const CCSize& dimensions, CCTextAlignment hAlignment,
                            CCVerticalTextAlignment vAlignment);

  bool init() override;
  bool initWithString(const char* string, const char* fontName, float fontSize);
  bool initWithString(const char* string, const char* fontName, float fontSize,
                      const CCSize& dimensions, CCTextAlignment hAlignment);
  bool initWithString(const char* string, const char* fontName, float fontSize,
                      const CCSize& dimensions, CCTextAlignment hAlignment,
                      CCVerticalTextAlignment vAlignment);

  int getNodeType() const override { return kCCNodeTypeLabelTTF; }

  void setString(const char* label) override;
  const char* getString() override { return m_string.c_str(); }

  CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
  void setHorizontalAlignment(CCTextAlignment alignment);
  CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
  void setVerticalAlignment(CCVerticalTextAlignment alignment);
  const CCSize& getDimensions() const { return m_dimensions; }
  void setDimensions(const CCSize& dimensions);
  float getFontSize() const { return m_fontSize; }
  void setFontSize(float fontSize);
  const char* getFontName() const { return m_fontName.c_str(); }
  void setFontName(const char* fontName);

  // A rim of strokeSize pixels around the glyphs. Without a box the label
  // grows by the room the rim needs on each side; a box keeps its size.
  void enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
  void disableStroke(bool mustUpdateTexture = true);
  // A black copy of the rim (of the glyphs without one) behind the text,
  // moved by the offset in pixels (y up), at opacity 0..1. The blur of the
  // engine's interface is accepted and not drawn.
  void enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
  void disableShadow(bool mustUpdateTexture = true);
  bool hasStroke() const { return m_strokeSize > 0.0f; }
  float getStrokeSize() const { return m_strokeSize; }
  const ccColor3B& getStrokeColor() const { return m_strokeColor; }
  bool hasShadow() const { return m_shadowOpacity > 0.0f; }

  // How many times the texture was rendered (tests check re-render rules).
  int renderCount() const { return m_renderCount; }
  int lineCount() const { return m_lineCount; }

 protected:
  // The text drawn now (a text field shows its placeholder instead).
  virtual const std::string& displayedText() const { return m_string; }
  // Renders the texture again when anything it depends on changed.
  void updateTexture();

  std::string m_string;
  std::string m_fontName;
  float m_fontSize = 12.0f;
  CCSize m_dimensions;
  CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
  CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
  float m_strokeSize = 0.0f;
  ccColor3B m_strokeColor{0, 0, 0};
  CCSize m_shadowOffset;
  float m_shadowOpacity = 0.0f;

 private:
  std::string m_renderedKey;
  int m_renderCount = 0;
  int m_lineCount = 0;
};

}  // namespace cocos2d
