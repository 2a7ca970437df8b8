/*
 * Keeps a requested and a displayed value for a node's colour and for its opacity. getColor() and
 * getOpacity() return the requested pair, while the displayed pair is what a cascading parent
 * passes down through the updateDisplayed calls. The interface stands apart from CCNode, so a
 * class can offer tinting without deriving from CCNodeRGBA.
 */
#pragma once
// Colour and opacity for nodes, with optional cascading to children.
#include "nodes/CCNode.h"

namespace cocos2d {

// Anything tinted or faded: actions reach any node implementing this.
class CCRGBAProtocol {
 public:
  virtual ~CCRGBAProtocol() = default;
  virtual void setColor(const ccColor3B& color) = 0;
  virtual const ccColor3B& getColor() = 0;
  virtual const ccColor3B& getDisplayedColor() = 0;
  virtual GLubyte getDisplayedOpacity() = 0;
  virtual GLubyte getOpacity() = 0;
  virtual void setOpacity(GLubyte opacity) = 0;
  // Premultiplied textures fade by scaling RGB along with alpha.
  virtual void setOpacityModifyRGB(bool value) = 0;
  virtual bool isOpacityModifyRGB() = 0;
  virtual bool isCascadeColorEnabled() = 0;
  virtual void setCascadeColorEnabled(bool enabled) = 0;
  virtual void updateDisplayedColor(const ccColor3B& parentColor) = 0;
  virtual bool isCascadeOpacityEnabled() = 0;
  virtual void setCascadeOpacityEnabled(bool enabled) = 0;
  virtual void updateDisplayedOpacity(GLubyte parentOpacity) = 0;
};

// The two bases are separate subobjects: going from a CCNode pointer to CCRGBAProtocol takes a
// dynamic_cast, since a reinterpreting cast would yield a wrong address.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
 public:
  CCNodeRGBA();
  ~CCNodeRGBA() override;
  static CCNodeRGBA* create();
  bool init() override;

  GLubyte getOpacity() override { return m_cRealOpacity; }
  GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
  void setOpacity(GLubyte opacity) override;
  void updateDisplayedOpacity(GLubyte parentOpacity) override;
  bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
  // Stores the switch and nothing else: displayed opacities, here and in the children, stay as
  // they are until something updates them.
  void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }

  // Returns a reference to the field, so copy the colour if the old value must outlast a later
  // change.
  const ccColor3B& getColor() override { return m_tRealColor; }
  const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
  void setColor(const ccColor3B& color) override;
  void updateDisplayedColor(const ccColor3B& parentColor) override;
  bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
  void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }

  void setOpacityModifyRGB(bool value) override { m_bOpacityModifyRGB = value; }
  bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

 protected:
  // The parent's displayed colour/opacity when it cascades, else white/255.
  ccColor3B parentDisplayedColor();
  GLubyte parentDisplayedOpacity();

  // Displayed and real values start equal, opaque white, so a new node is neither tinted nor
  // faded.
  GLubyte m_cDisplayedOpacity = 255;
  GLubyte m_cRealOpacity = 255;
  ccColor3B m_tDisplayedColor{255, 255, 255};
  ccColor3B m_tRealColor{255, 255, 255};
  // With cascading off, children get white and 255 as their parent's values, whatever this node
  // displays.
  bool m_bCascadeColorEnabled = false;
  bool m_bCascadeOpacityEnabled = false;
  bool m_bOpacityModifyRGB = false;
};

}  // namespace cocos2d
