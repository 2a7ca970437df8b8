#pragma once
// Text in a bitmap font (AngelCode text .fnt, one page, kerning). The .fnt
// file is parsed once; its page texture is the named image beside it. Each
// glyph is a sprite of one batch, so a label costs one draw call.
//
// Port extensions: an additional scale applied inside the label (glyph
// layout, wrapping width and content size) apart from the node's scale; a
// stored rendering-mode value; and a query whether the font has every
// character of a text.
#include <memory>
#include <string>
#include <vector>

#include "labels/CCLabelProtocol.h"
#include "nodes/CCNodeRGBA.h"
#include "sprites/CCSpriteBatchNode.h"

namespace cocos2d {

class BMFontConfiguration;
struct BMFontLayout;

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
 public:
  CCLabelBMFont();
  ~CCLabelBMFont() override;

  static CCLabelBMFont* create();
  static CCLabelBMFont* create(const char* str, const char* fntFile);
  // A positive width wraps lines at spaces; alignment applies per line.
  static CCLabelBMFont* create(const char* str, const char* fntFile, float width,
                               CCTextAlignment alignment = kCCTextAlignmentLeft,
                               CCPoint imageOffset = CCPointZero);

  bool init() override;
  bool initWithString(const char* str, const char* fntFile, float width = 0.0f,
                      CCTextAlignment alignment = kCCTextAlignmentLeft,
                      CCPoint imageOffset = CCPointZero);

  int getNodeType() const override { return kCCNodeTypeLabelBMFont; }

  void setString(const char* newString) override;
  const char* getString() override { return m_sText.c_str(); }
  void setCString(const char* label) { setString(label); }

  void setAlignment(CCTextAlignment alignment);
  CCTextAlignment getAlignment() const { return m_eAlignment; }
  void setWidth(float width);
  float getWidth() const { return m_fWidth; }
  const char* getFntFile() const { return m_sFntFile.c_str(); }

  // Scales glyph layout, wrapping and content size inside the label.
  void setAdditionalScale(float scale);
  float getAdditionalScale() const { return m_fAdditionalScale; }
  // The port's rendering-mode value: stored, changes nothing on Linux.
  void setRenderMode(int mode) { m_nRenderMode = mode; }
  int getRenderMode() const { return m_nRenderMode; }
  // True when the font has a glyph for every code point of the UTF-8 text
  // except "\n", "\r" and "\t".
  bool checkFontCharacters(const char* utf8);

  // Lines in the current layout.
  int getLineCount() const { return m_nLineCount; }

  // ---- Colour and opacity reach every glyph ----
  void setColor(const ccColor3B& color) override;
  const ccColor3B& getColor() override { return m_tRealColor; }
  const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
  GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
  GLubyte getOpacity() override { return m_cRealOpacity; }
  void setOpacity(GLubyte opacity) override;
  void setOpacityModifyRGB(bool value) override;
  bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }
  bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
  void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }
  void updateDisplayedColor(const ccColor3B& parentColor) override;
  bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
  void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }
  void updateDisplayedOpacity(GLubyte parentOpacity) override;

  // Drops every parsed .fnt (tests; fonts are otherwise kept for good).
  static void purgeCachedData();

 protected:
  void updateLabel();
  void applyColorToGlyphs();

  std::shared_ptr<const BMFontConfiguration> m_pConfiguration;
  std::string m_sFntFile;
  std::string m_sText;
  float m_fWidth = 0.0f;
  CCTextAlignment m_eAlignment = kCCTextAlignmentLeft;
  CCPoint m_tImageOffset;
  float m_fAdditionalScale = 1.0f;
  int m_nRenderMode = 0;
  int m_nLineCount = 0;
  std::vector<CCSprite*> m_glyphSprites;  // children, reused across texts
  // The last layout and its text's code points, kept for their storage.
  std::vector<char32_t> m_codePoints;
  std::unique_ptr<BMFontLayout> m_pLayout;

  ccColor3B m_tRealColor{255, 255, 255};
  ccColor3B m_tDisplayedColor{255, 255, 255};
  GLubyte m_cRealOpacity = 255;
  GLubyte m_cDisplayedOpacity = 255;
  bool m_bOpacityModifyRGB = true;
  bool m_bCascadeColorEnabled = true;
  bool m_bCascadeOpacityEnabled = true;
};

}  // namespace cocos2d
