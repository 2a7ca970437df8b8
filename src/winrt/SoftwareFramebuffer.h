#pragma once
// Where the game draws when its frames reach the window through shared
// memory: an off-screen framebuffer of the window's size, in the format of
// the window's EGL configuration (no alpha channel when the configuration
// has none, 16-bit depth, no stencil), so blending reads the destination
// as a window surface would. It lives in the context it was made in; the
// engine never binds framebuffer 0, so it stands in for the window's.
#include <GLES2/gl2.h>

#include <cstdint>

namespace cocos2d {

class SoftwareFramebuffer {
 public:
  struct Format {
    bool alpha = false;
    bool depth = true;
  };

  // Game thread, context current: makes the framebuffer (or gives it the
  // new size) and binds it. False when GL cannot make it complete.
  bool bind(int width, int height, Format format);
  // Copies the last frame into rows top first, B, G, R, A bytes, width * 4
  // bytes each.
  void readBgraTopFirst(std::uint8_t* out) const;
  // The same for rows [firstRow, endRow) only (counted from the bottom, as
  // GL does): they land where the whole read would put them.
  void readRowsBgraTopFirst(std::uint8_t* out, int firstRow, int endRow) const;
  // One more each time the framebuffer gets new storage (made, resized):
  // the frame it held is gone.
  unsigned int storageGeneration() const { return mStorageGeneration; }
  // The context it lived in is gone, and its names with it.
  void forget();
  // Which of the driver's read-back extensions may be used (all by
  // default; tests turn them off to check the plain path gives the same
  // bytes). Takes effect when the framebuffer is next made.
  void allowReadExtensions(bool bgra, bool topFirst);

  int width() const { return mWidth; }
  int height() const { return mHeight; }

 private:
  GLuint mFramebuffer = 0;
  GLuint mColor = 0;
  GLuint mDepth = 0;
  int mWidth = 0;
  int mHeight = 0;
  unsigned int mStorageGeneration = 0;
  Format mFormat;
  // What the context reads back directly (checked once per context).
  bool mReadsBgra = false;
  bool mReadsTopFirst = false;
  bool mAllowBgra = true;
  bool mAllowTopFirst = true;
};

}  // namespace cocos2d
