/*
 * Shows a string as one sprite per visible glyph, all children of a batch node that draws from the
 * font's page texture. Changes to text, width, alignment or scale go through updateLabel, which
 * decodes the text, lays it out and then matches a pool of sprites to the resulting quads. Colour
 * and opacity take a separate path: the label's own value is multiplied by the parent's and
 * written to the sprites without a new layout. Until a font is loaded, updateLabel only sets an
 * empty content size.
 */
#include "labels/CCLabelBMFont.h"

#include <mutex>
#include <set>
#include <utility>

#include "base/CCCommon.h"
#include "labels/BMFontConfiguration.h"
#include "labels/BMFontLayout.h"
#include "labels/Utf8.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {
// A missing glyph is worth one log line per font and code point.
void logMissingGlyph(const std::string& font, char32_t cp) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, char32_t>> logged;
  std::lock_guard<std::mutex> lock(mutex);
  // The set is shared by all labels, hence the lock; emplace reports true only the first time a
  // pair goes in.
  if (logged.emplace(font, cp).second) {
    CCLog("CCLabelBMFont: %s has no glyph for U+%04X", font.c_str(), static_cast<unsigned>(cp));
  }
}
}  // namespace

CCLabelBMFont::CCLabelBMFont() : m_pLayout(std::make_unique<BMFontLayout>()) {
  m_obAnchorPoint = CCPoint(0.5f, 0.5f);
}

CCLabelBMFont::~CCLabelBMFont() = default;

void CCLabelBMFont::purgeCachedData() { BMFontConfiguration::purgeCache(); }

// The label returned is autoreleased, so the caller must retain it or add it to a parent to keep
// it. A failed init deletes it and gives null.
CCLabelBMFont* CCLabelBMFont::create() {
  auto* label = new CCLabelBMFont();
  if (label->init()) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile) {
  return create(str, fntFile, 0.0f, kCCTextAlignmentLeft, CCPointZero);
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width,
                                     CCTextAlignment alignment, CCPoint imageOffset) {
  auto* label = new CCLabelBMFont();
  if (label->initWithString(str, fntFile, width, alignment, imageOffset)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool CCLabelBMFont::init() { return initWithString(nullptr, nullptr); }

// Without a font name the label becomes a plain batch node and still succeeds; a font or page
// texture that fails to load makes it return false.
bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width,
                                   CCTextAlignment alignment, CCPoint imageOffset) {
  CCTexture2D* texture = nullptr;
  if (fntFile && *fntFile) {
    m_pConfiguration = BMFontConfiguration::load(fntFile);
    if (!m_pConfiguration) return false;  // logged by the loader
    texture = CCTextureCache::sharedTextureCache()->addImage(m_pConfiguration->pagePath().c_str());
    if (!texture) {
      CCLog("CCLabelBMFont: %s: page texture %s cannot be loaded", fntFile,
            m_pConfiguration->pageFile().c_str());
      return false;
    }
    m_sFntFile = fntFile;
  }
  if (texture ? !initWithTexture(texture, kDefaultSpriteBatchCapacity) : !CCSpriteBatchNode::init()) {
    return false;
  }
  // These must be set before setString, whose layout reads them.
  m_fWidth = width;
  m_eAlignment = alignment;
  m_tImageOffset = imageOffset;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_sText.clear();
  setString(str ? str : "");
  return true;
}

void CCLabelBMFont::setString(const char* newString) {
  // Copying first lets newString point into m_sText, which is overwritten below.
  const std::string text = newString ? newString : "";
  // With a font, updateLabel leaves the count at 1 or more even for empty text, so setting the
  // same string again costs no layout.
  if (text == m_sText && m_nLineCount > 0) return;
  m_sText = text;
  updateLabel();
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment) {
  m_eAlignment = alignment;
  updateLabel();
}

void CCLabelBMFont::setWidth(float width) {
  m_fWidth = width;
  updateLabel();
}

void CCLabelBMFont::setAdditionalScale(float scale) {
  m_fAdditionalScale = scale;
  updateLabel();
}

// Tells whether the font has each character of the text. It is false without a font or for null,
// and true for an empty string.
bool CCLabelBMFont::checkFontCharacters(const char* utf8) {
  if (!m_pConfiguration || !utf8) return false;
  for (char32_t cp : text::decodeUtf8(utf8)) {
    if (cp == U'\n' || cp == U'\r' || cp == U'\t') continue;
    if (!m_pConfiguration->hasGlyph(cp)) return false;
  }
  return true;
}

void CCLabelBMFont::updateLabel() {
  if (!m_pConfiguration) {
    setContentSize(CCSizeZero);
    return;
  }
  // Decoding into a member lets repeated updates reuse its buffer, as the layout object does.
  text::decodeUtf8(m_sText, m_codePoints);
  BMFontLayout& layout = *m_pLayout;
  layoutBMFontText(*m_pConfiguration, m_codePoints.data(), m_codePoints.size(), m_fWidth,
                   m_eAlignment, m_fAdditionalScale, layout);
  for (char32_t cp : layout.missing) logMissingGlyph(m_sFntFile, cp);
  m_nLineCount = std::max(layout.lineCount, 1);

  // Reuse the glyph sprites; hide the ones this text does not need.
  CCTexture2D* texture = getTexture();
  // Sprite i shows glyph i, and the pool does not shrink: going from five glyphs to three hides
  // sprites 3 and 4, and a later text of four shows sprite 3 again.
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    const BMFontPlacedGlyph& glyph = layout.glyphs[i];
    CCSprite* sprite = nullptr;
    if (i < m_glyphSprites.size()) {
      sprite = m_glyphSprites[i];
      sprite->setTextureRect(glyph.textureRect);
    } else {
      sprite = CCSprite::createWithTexture(texture, glyph.textureRect);
      // The new sprite is autoreleased, and being a child is what keeps it alive for later
      // updates.
      addChild(sprite, 0, static_cast<int>(i));
      m_glyphSprites.push_back(sprite);
    }
    sprite->setVisible(true);
    // The texture rectangle is in unscaled page pixels while the quad is already scaled, so the
    // sprite needs the scale to fill the quad.
    sprite->setScale(m_fAdditionalScale);
    // A sprite is positioned by its centre under the default anchor, hence the quad's midpoint.
    sprite->setPosition(CCPoint(glyph.quad.getMidX() + m_tImageOffset.x,
                                glyph.quad.getMidY() + m_tImageOffset.y));
  }
  for (size_t i = layout.glyphs.size(); i < m_glyphSprites.size(); ++i) {
    m_glyphSprites[i]->setVisible(false);
  }
  // Sprites created above have no label colour yet, and hidden ones are updated too, so they are
  // right when shown again.
  applyColorToGlyphs();
  setContentSize(layout.contentSize);
}

// A fading text sets its opacity every frame: a glyph that already holds the
// colour and opacity is left as it is. The test is of the glyph's own state,
// so one changed from outside (a fade over a whole tree) is set again.
void CCLabelBMFont::applyColorToGlyphs() {
  for (CCSprite* sprite : m_glyphSprites) {
    sprite->setOpacityModifyRGB(m_bOpacityModifyRGB);
    if (sprite->isCascadeColorEnabled() || !ccc3BEqual(sprite->getColor(), m_tDisplayedColor) ||
        !ccc3BEqual(sprite->getDisplayedColor(), m_tDisplayedColor)) {
      sprite->setColor(m_tDisplayedColor);
    }
    if (sprite->isCascadeOpacityEnabled() || sprite->getOpacity() != m_cDisplayedOpacity ||
        sprite->getDisplayedOpacity() != m_cDisplayedOpacity) {
      sprite->setOpacity(m_cDisplayedOpacity);
    }
  }
}

void CCLabelBMFont::setColor(const ccColor3B& color) {
  m_tRealColor = color;
  // White leaves the colour unchanged; it stands when there is no parent or the parent does not
  // cascade.
  ccColor3B parent{255, 255, 255};
  if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pParent)) {
    if (rgba->isCascadeColorEnabled()) parent = rgba->getDisplayedColor();
  }
  updateDisplayedColor(parent);
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
  // The products are computed as int, so 255 * 255 does not overflow. A channel of 200 under a
  // parent of 128 gives 25600 / 255, cut to 100.
  m_tDisplayedColor = ccColor3B{static_cast<GLubyte>(m_tRealColor.r * parentColor.r / 255),
                                static_cast<GLubyte>(m_tRealColor.g * parentColor.g / 255),
                                static_cast<GLubyte>(m_tRealColor.b * parentColor.b / 255)};
  applyColorToGlyphs();
}

void CCLabelBMFont::setOpacity(GLubyte opacity) {
  m_cRealOpacity = opacity;
  GLubyte parent = 255;
  if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pParent)) {
    if (rgba->isCascadeOpacityEnabled()) parent = rgba->getDisplayedOpacity();
  }
  updateDisplayedOpacity(parent);
}

void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity) {
  // The real opacity is kept apart from the displayed one, so a fade does not wear it down: 128
  // under 128 shows as 64, and as 128 again once the parent is back at 255.
  m_cDisplayedOpacity = static_cast<GLubyte>(m_cRealOpacity * parentOpacity / 255);
  applyColorToGlyphs();
}

void CCLabelBMFont::setOpacityModifyRGB(bool value) {
  m_bOpacityModifyRGB = value;
  applyColorToGlyphs();
}

}  // namespace cocos2d
