#pragma once
// Engine-internal: copies of large quads that stand still on the screen.
//
// A quad drawn with the same vertices, texture, program, blend and target
// in two frames running is drawn once unblended on the frame's target and
// its pixels read into a texture of its own, the size of its box (what was
// under it is put back); from then on it is
// drawn from that copy, texel for pixel with the nearest filter and a white
// vertex colour, under its own blend. The rasteriser turns a fragment's
// colour into the target's 8 bits before it blends, and the copy holds just
// those bytes, so every pixel comes out as the quad drawn itself would make
// it, at a fraction of the cost of filtering a minified picture.
#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ccTypes.h"
#include "gl/kmMat4.h"

namespace cocos2d {

class CCGLContextListener;
class CCGLProgram;
class CCTexture2D;

// What decides a quad's pixels besides its vertices.
struct StillQuadState {
  CCTexture2D* texture = nullptr;
  GLuint textureName = 0;
  CCGLProgram* program = nullptr;
  ccBlendFunc blend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  kmMat4 projection{};
  GLint viewport[4] = {0, 0, 0, 0};
  GLint framebuffer = 0;
};

class StillQuadCopies {
 public:
  StillQuadCopies();
  ~StillQuadCopies();
  StillQuadCopies(const StillQuadCopies&) = delete;
  StillQuadCopies& operator=(const StillQuadCopies&) = delete;

  // Off (as it starts): every quad is drawn itself and nothing is remembered.
  void setEnabled(bool enabled);
  bool enabled() const { return m_enabled; }
  // The frame's target: copies are the same size, so the rasteriser clips
  // a quad alike on both.
  void beginFrame(GLuint framebuffer, long width, long height);

  // Whether the quad is to be drawn through a copy (the standard sprite
  // program, GL state otherwise plain); notes it as seen this frame.
  bool planCopy(const ccV3F_C4B_T2F_Quad& quad, const StillQuadState& state);
  // Draws the planned quad from its copy, making the copy first where it
  // has none. The quad's program and texture are current; so they stay.
  void drawPlanned(const ccV3F_C4B_T2F_Quad& quad, const StillQuadState& state);

  struct Counts {
    long long made = 0;   // copies drawn
    long long drawn = 0;  // quads drawn from a copy
    long long bands = 0;  // bands of rows read back while copies were made
  };
  const Counts& counts() const { return m_counts; }
  // Texels the copies hold now.
  long long heldTexels() const;

 private:
  struct Key;
  struct Entry;
  // The frame's target holds as many pixels as the frame.
  bool targetIsFrameSized() const;
  // Whether the copies may hold one more of `entry`'s size (giving up the
  // copies not drawn this frame or the last where that makes room).
  bool makeRoomFor(const Entry& entry);
  static GLuint makeNearestTexture(GLsizei width, GLsizei height);
  // Draws the first `height` rows of `texture` (`textureRows` high) over
  // window pixels [x, x + width) x [y, y + height), 1:1.
  static void putBack(GLuint texture, GLint x, GLint y, GLsizei width, GLsizei height, GLsizei textureRows,
                      const StillQuadState& state);
  // Gives an entry's copy back (its texture deleted where `deleteName`).
  static void dropCopy(Entry& entry, bool deleteName);
  // The copies of a lost context are gone with it: their names are forgotten.
  void forgetCopies();
  void makeCopy(Entry& entry, const ccV3F_C4B_T2F_Quad& quad, const StillQuadState& state);

  bool m_enabled = false;
  GLuint m_frameTarget = 0;
  long m_frameWidth = 0;
  long m_frameHeight = 0;
  bool m_frameHasAlpha = false;  // and is as large as the frame
  std::uint64_t m_frame = 1;
  int m_copiesMadeThisFrame = 0;
  std::vector<Entry> m_entries;
  Entry* m_planned = nullptr;
  Counts m_counts;
  CCGLContextListener* m_listener = nullptr;  // left alive at exit on purpose
};

}  // namespace cocos2d
