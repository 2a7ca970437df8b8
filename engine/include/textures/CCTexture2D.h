#pragma once
// A GL texture at its own size (no padding to powers of two). Image row 0
// is texture row 0, so texture coordinate t = 0 is the top of the picture.
#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/ccTypes.h"
#include "textures/CCTextureCoverage.h"

namespace cocos2d {

class CCGLContextListener;
class CCImage;

enum CCTexture2DPixelFormat {
  kCCTexture2DPixelFormat_RGBA8888,
  kCCTexture2DPixelFormat_RGB888,
  kCCTexture2DPixelFormat_A8,
  kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

class CCTexture2D : public CCObject {
 public:
  CCTexture2D();
  ~CCTexture2D() override;

  // Uploads code-generated pixels (rows top first, tightly packed). They are
  // taken as straight alpha unless setHasPremultipliedAlpha(true) is called.
  // A copy is kept so the texture can come back after a context loss,
  // unless the texture is later tied to its file (setSourceFile).
  bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                    unsigned int pixelsHigh, const CCSize& contentSize);
  // A cleared texture (every byte zero) for drawing into. No copy is kept:
  // after a context loss it comes back cleared, and its owner draws it again.
  bool initBlank(CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide, unsigned int pixelsHigh);
  // Uploads a decoded image (premultiplied).
  bool initWithImage(CCImage* image);

  // The GL name to draw with. A parked texture reads its file back first;
  // every call marks the texture as used in the current use period.
  GLuint getName() const;
  unsigned int getPixelsWide() const { return m_uPixelsWide; }
  unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
  CCTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
  // In points; the same as pixels (content scale is always 1).
  CCSize getContentSize() const { return m_tContentSize; }
  const CCSize& getContentSizeInPixels() const { return m_tContentSize; }
  GLfloat getMaxS() const { return 1.0f; }
  GLfloat getMaxT() const { return 1.0f; }

  bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
  void setHasPremultipliedAlpha(bool premultiplied) { m_bHasPremultipliedAlpha = premultiplied; }

  void setTexParameters(ccTexParams* texParams);
  // Changes whenever what the texture shows may have changed (pixels
  // uploaded or drawn into, filters): a frame that draws it is not the same.
  unsigned int getContentVersion() const { return m_uContentVersion; }
  void noteContentChanged();
  const ccTexParams& getTexParameters() const { return m_texParams; }
  // Which parts of the uploaded picture are clear or opaque (unknown for
  // targets drawn into and for pictures not read yet).
  const CCTextureCoverage& getCoverage() const { return m_coverage; }
  void setTexParameters(const ccTexParams& texParams) { setTexParameters(const_cast<ccTexParams*>(&texParams)); }
  // Linear filtering.
  void setAntiAliasTexParameters();
  // Nearest filtering.
  void setAliasTexParameters();

  // Deletes the GL texture (the object stays, drawing nothing).
  void releaseGLTexture();

  // The image file the pixels came from: after a context loss they are read
  // from it again instead of from a kept copy (which is dropped).
  void setSourceFile(const std::string& path);
  const std::string& getSourceFile() const { return m_sourceFile; }

  // Parking: a file-backed texture gives up its GL storage (size, format and
  // parameters stay) and reads its file again the next time it is drawn.
  // Returns false for textures without a file, which cannot come back.
  bool park();
  bool isParked() const { return m_bParked; }
  // A parked texture whose picture a worker has decoded (TextureDecodeAhead)
  // uploads it now, as its first draw would; nothing else is read or waited
  // for. Bytes uploaded (0 when nothing was).
  size_t uploadIfDecodedAhead();
  // A picture file of the given size (its pixels premultiplied on decoding),
  // made parked: nothing reaches GL until the texture is first drawn.
  bool initParked(unsigned int pixelsWide, unsigned int pixelsHigh, const std::string& sourceFile);

  // Use periods: a new one starts when asked; textures drawn (or made) since
  // then carry its number.
  static unsigned int beginUsePeriod();
  static unsigned int currentUsePeriod();
  unsigned int lastUsePeriod() const { return m_lastUsePeriod; }
  // Counts as used in the current period without reading a parked texture's
  // pixels: for a texture about to be drawn, so parking does not drop it first.
  void noteUse() const;

  // Bytes of the pixel copy held for a context loss (0 when the texture
  // comes back from its file, or cleared).
  size_t keptPixelBytes() const { return m_keptPixels.size(); }

  // Context loss: forget the GL name without deleting it, then upload again
  // (from the file, else the kept pixels) with the same parameters.
  void forgetGLName() { m_uName = 0; }
  bool reloadAfterContextLoss();

 private:
  bool initWithPixels(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize, bool keepCopy);
  void setFilters(GLint filter);
  bool upload(const void* data);
  void noteCoverage(const unsigned char* pixels);
  bool uploadFromSourceFile();
  void applyParameters();

  GLuint m_uName = 0;
  unsigned int m_uContentVersion = 0;
  bool m_bParked = false;
  mutable unsigned int m_lastUsePeriod = 0;
  std::string m_sourceFile;
  std::vector<unsigned char> m_keptPixels;
  ccTexParams m_texParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
  std::unique_ptr<CCGLContextListener> m_contextListener;
  unsigned int m_uPixelsWide = 0;
  unsigned int m_uPixelsHigh = 0;
  CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_Default;
  CCSize m_tContentSize;
  bool m_bHasPremultipliedAlpha = false;
  CCTextureCoverage m_coverage;
};

}  // namespace cocos2d
