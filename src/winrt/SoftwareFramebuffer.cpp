/*
 * Frames are drawn into a framebuffer of two renderbuffers and copied out as top-first rows of B,
 * G, R, A. bind() has to come first: it makes the GL names, chooses the read-back path from the
 * driver's extensions and allocates storage when the size or format changes. The reads rely on the
 * size and flags it left and need the same context current. What the driver cannot turn or swap
 * itself is done on the CPU afterwards.
 */
#include "winrt/SoftwareFramebuffer.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace cocos2d {

namespace {

// Matches whole words of the space-separated list: a name that is only the start of a longer
// extension's name fails the test of its neighbours, and the search goes on one byte later.
bool glHasExtension(std::string_view name) {
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!list) return false;
  const std::string_view extensions(list);
  for (std::size_t at = extensions.find(name); at != std::string_view::npos; at = extensions.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || extensions[at - 1] == ' ') && (end == extensions.size() || extensions[end] == ' ')) return true;
  }
  return false;
}

}  // namespace

bool SoftwareFramebuffer::bind(int width, int height, Format format) {
  // Storage of zero width or height would leave the attachment incomplete, so 0 becomes 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!mFramebuffer) {
    glGenFramebuffers(1, &mFramebuffer);
    glGenRenderbuffers(1, &mColor);
    glGenRenderbuffers(1, &mDepth);
    // The requested width is at least 1, so a stored 0 fails the size test below and the new names
    // get storage.
    mWidth = 0;
    mHeight = 0;
    mReadsBgra = mAllowBgra && glHasExtension("GL_EXT_read_format_bgra");
    mReadsTopFirst = mAllowTopFirst && glHasExtension("GL_ANGLE_pack_reverse_row_order");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  if (width == mWidth && height == mHeight && format.alpha == mFormat.alpha && format.depth == mFormat.depth) {
    return true;
  }
  GLint previous = 0;
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
  glBindRenderbuffer(GL_RENDERBUFFER, mColor);
  glRenderbufferStorage(GL_RENDERBUFFER, format.alpha ? GL_RGBA8_OES : GL_RGB8_OES, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
  if (format.depth) {
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
  ++mStorageGeneration;
  mWidth = width;
  mHeight = height;
  mFormat = format;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void SoftwareFramebuffer::readBgraTopFirst(std::uint8_t* out) const { readRowsBgraTopFirst(out, 0, mHeight); }

void SoftwareFramebuffer::readRowsBgraTopFirst(std::uint8_t* out, int firstRow, int endRow) const {
  // With a height of 100, rows [10, 30) are 20 rows written 70 rows into out. Rows outside the
  // frame are cut off, and a reversed range reads nothing.
  firstRow = std::clamp(firstRow, 0, mHeight);
  endRow = std::clamp(endRow, firstRow, mHeight);
  const int rows = endRow - firstRow;
  if (rows == 0) return;
  const std::size_t rowBytes = static_cast<std::size_t>(mWidth) * 4;
  // Top first, GL's row endRow - 1 is the block's first.
  out += static_cast<std::size_t>(mHeight - endRow) * rowBytes;
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // Rows of 4-byte pixels need no padding at this alignment; 8 would pad rows of odd width. The
  // previous value is put back after the read.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (mReadsTopFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_TRUE);
  glReadPixels(0, firstRow, mWidth, rows, mReadsBgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, out);
  if (mReadsTopFirst) glPixelStorei(GL_PACK_REVERSE_ROW_ORDER_ANGLE, GL_FALSE);
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  // A driver without those extensions gets its rows turned and its bytes
  // swapped here.
  if (!mReadsTopFirst) {
    std::vector<std::uint8_t> row(rowBytes);
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
      std::uint8_t* upper = out + static_cast<std::size_t>(top) * rowBytes;
      std::uint8_t* lower = out + static_cast<std::size_t>(bottom) * rowBytes;
      std::memcpy(row.data(), upper, rowBytes);
      std::memcpy(upper, lower, rowBytes);
      std::memcpy(lower, row.data(), rowBytes);
    }
  }
  if (!mReadsBgra) {
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
    for (std::size_t at = 0; at < bytes; at += 4) std::swap(out[at], out[at + 2]);
  }
}

void SoftwareFramebuffer::allowReadExtensions(bool bgra, bool topFirst) {
  mAllowBgra = bgra;
  mAllowTopFirst = topFirst;
}

void SoftwareFramebuffer::forget() {
  // Nothing is deleted in GL: in a new context the same numbers could name other objects. The
  // storage generation keeps counting, so the next storage still shows as new.
  mFramebuffer = 0;
  mColor = 0;
  mDepth = 0;
  mWidth = 0;
  mHeight = 0;
}

}  // namespace cocos2d
