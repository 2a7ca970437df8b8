#pragma once
// An off-screen target: nodes visited between begin() and end() draw into
// its texture instead of the screen.
//
// Its size is in pixels. With setContentScale(s), s pixels stand for one
// design point while drawing into it, with the origin at its bottom-left.
// The texture is stored bottom-up (as GL renders), so a plain sprite of it
// shows it upside down and a vertically flipped one shows it upright; the
// node itself draws it upright.
#include <GLES2/gl2.h>

#include <memory>

#include "nodes/CCNode.h"

namespace cocos2d {

class CCGLContextListener;
class CCImage;
class CCSprite;
class CCTexture2D;

enum tCCImageFormat {
  kCCImageFormatJPEG = 0,
  kCCImageFormatPNG = 1,
};

class CCRenderTexture : public CCNode {
 public:
  CCRenderTexture();
  ~CCRenderTexture() override;

  // Null when the GL objects cannot be made.
  static CCRenderTexture* create(int w, int h);
  bool initWithWidthAndHeight(int w, int h);

  int getNodeType() const override { return kCCNodeTypeRenderTexture; }

  // Pixels per design point while drawing into the texture (default 1).
  void setContentScale(float scale) { m_fContentScale = scale > 0.0f ? scale : 1.0f; }
  float getContentScale() const { return m_fContentScale; }

  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  // Clears the whole texture to the colour.
  void clear(float r, float g, float b, float a);

  // The sprite the node draws (flipped vertically so it shows upright).
  CCSprite* getSprite() { return m_pSprite; }
  CCTexture2D* getTexture() { return m_pTexture; }

  // Writes the picture as PNG or JPEG (quality 90) into the writable folder
  // under `name`, atomically; false on any failure, leaving no partial file.
  bool saveToFile(const char* name, tCCImageFormat format);
  // The picture, row 0 at the top (caller releases); null on failure.
  CCImage* newCCImage();

  void visit() override;
  void describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) override;

  // GL name of the framebuffer (a new one after a context loss).
  GLuint getFramebufferName() const { return m_uFBO; }

 private:
  bool readPixels(std::vector<unsigned char>& topDownRgba);
  // Makes a framebuffer drawing into the texture.
  bool createFramebuffer();

  GLuint m_uFBO = 0;
  GLint m_nOldFBO = 0;
  GLint m_oldViewport[4] = {0, 0, 0, 0};
  GLboolean m_bOldScissor = GL_FALSE;
  bool m_bDrawing = false;
  int m_width = 0;
  int m_height = 0;
  float m_fContentScale = 1.0f;
  CCTexture2D* m_pTexture = nullptr;  // retained
  CCSprite* m_pSprite = nullptr;      // retained
  // After a context loss: a new framebuffer on the (re-made, cleared)
  // texture; the owner draws the content again.
  std::unique_ptr<CCGLContextListener> m_contextListener;
};

}  // namespace cocos2d
