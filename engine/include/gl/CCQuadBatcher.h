#pragma once
// Merges consecutive textured quads that share texture, program, blend
// function and projection into one draw call.
//
// Standalone sprites hand over their quads already transformed by the
// model-view matrix; the quads wait here until something else is about to
// touch GL (every engine GL entry point calls ccGLFlushPendingDraws), a quad
// with different state arrives, a read-back happens or the frame ends.
// A flush restores the program, texture binding, buffer bindings, vertex
// attribute set-up, blend and scissor state it found, so GL state that game
// code set directly just before an engine call survives.
//
// A large quad of a picture whose clear and opaque parts are known is drawn
// in parts (see CCQuadRegions.h): its clear parts are left out and its
// opaque parts drawn without blending, pixel for pixel as a whole draw.
//
// A large quad that stands still from frame to frame is drawn from a copy
// of its pixels (see StillQuadCopies.h), pixel for pixel as itself.
#include <GLES2/gl2.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "base/ccTypes.h"
#include "gl/CCQuadRegions.h"
#include "gl/kmMat4.h"

namespace cocos2d {

class CCGLProgram;
class CCTexture2D;
class DeferredDraws;
class StillQuadCopies;
struct StillQuadState;
struct SavedGLState;

class CCQuadBatcher {
 public:
  static CCQuadBatcher& sharedBatcher();

  // Queues one quad in eye space (model-view already applied).
  void addQuad(const ccV3F_C4B_T2F_Quad& quad, CCTexture2D* texture, CCGLProgram* program,
               const ccBlendFunc& blend, const kmMat4& projection);
  bool hasPendingQuads() const { return !m_quads.empty(); }
  size_t pendingQuadCount() const { return m_quads.size(); }
  // Quads or put-off draws wait to be drawn.
  bool hasPendingWork() const;
  // Draws everything that waits.
  void flush();

  // A draw put off until something is drawn over its pixels: `draw` sets
  // all the GL state it needs, leaves the scissor alone, and is called
  // later, once per box still to be drawn, with the scissor test on that
  // box. Boxes that opaque parts of later quads (or coverDeferredDraws)
  // replace whole are never drawn; the rest is drawn by the next flush at
  // the latest. With the scissor test on it is drawn at once. Large split
  // quads wait the same way.
  void deferDraw(std::function<void()> draw);
  // The same, for a draw that sets the scissor box itself: called with the
  // boxes to draw in (none overlapping), the scissor test on.
  void deferDrawInBoxes(std::function<void(const std::vector<CCScissorBox>& boxes)> draw);
  // A draw about to replace every pixel of `box` (window pixels, opaque,
  // unblended) calls this before its first GL call.
  void coverDeferredDraws(const CCScissorBox& box);

  // Held around a draw that touches only window pixels [x0, x1) x [y0, y1):
  // what waits is drawn there first, and the rest keeps waiting through the
  // engine GL calls the draw makes.
  class KnownFootprint {
   public:
    KnownFootprint(long long x0, long long y0, long long x1, long long y1);
    ~KnownFootprint();
    KnownFootprint(const KnownFootprint&) = delete;
    KnownFootprint& operator=(const KnownFootprint&) = delete;
  };
  // Forgets pending quads without drawing them (the context went away).
  void discard();

  // Large quads that stand still are drawn from copies of their pixels; off
  // (as it starts), every quad is drawn itself. Hosts turn it on where the
  // software rasteriser draws: a GPU filters a quad for next to nothing.
  void setCopiesStillQuads(bool on);
  bool copiesStillQuads() const;
  // Copies made and quads drawn from a copy since start.
  long long stillCopiesMade() const;
  long long quadsDrawnFromCopies() const;
  // Bands of rows read back while copies were made, since start (each makes
  // the rasteriser finish what it was given).
  long long stillCopyBands() const;
  // Texels the copies hold now (each copy is the size of its quad's box).
  long long stillCopyTexels() const;
  // A new frame begins, drawn into `framebuffer` of width x height pixels
  // (the director's frame calls this); only quads drawn there are copied.
  void beginFrame(GLuint framebuffer, long width, long height);

  // Draws quads with whatever program, texture and blend are current, from
  // buffer objects written once per call; one draw call per 16384 quads.
  // Leaves no buffer bound.
  static void drawQuads(const ccV3F_C4B_T2F_Quad* quads, size_t count);

 private:
  CCQuadBatcher();
  ~CCQuadBatcher();
  struct QuadPlan {
    bool split = false;
    CCQuadRegions regions;
  };
  // Draws the pending quads; of what waits, only what they touch.
  void drawPendingQuads();
  // Which of the quads being drawn are split, and into what.
  void planQuads(CCTexture2D* texture, CCGLProgram* program, const SavedGLState& state);
  // Draws what waits under quads [first, end) of those being drawn.
  void revealUnder(size_t first, size_t end, const GLint viewport[4]);
  // Puts a split quad off (or draws it now when it cannot wait).
  void drawSplit(const ccV3F_C4B_T2F_Quad& quad, const CCQuadRegions& regions, CCGLProgram* program,
                 CCTexture2D* texture);
  // Whether quads of this draw may come from still copies, and their state.
  bool mayCopyStill(CCTexture2D* texture, CCGLProgram* program, const SavedGLState& state) const;
  StillQuadState stillState(CCTexture2D* texture, CCGLProgram* program, const SavedGLState& state) const;
  static void useQuadState(GLuint name, CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                           const kmMat4& projection);

  std::vector<ccV3F_C4B_T2F_Quad> m_quads;
  std::vector<ccV3F_C4B_T2F_Quad> m_drawing;
  std::vector<QuadPlan> m_plans;  // one per quad being drawn
  std::unique_ptr<DeferredDraws> m_deferred;
  std::unique_ptr<StillQuadCopies> m_copies;
  bool m_flushing = false;  // inside drawPendingQuads: its own GL calls flush nothing
  int m_knownFootprints = 0;  // KnownFootprint guards alive
  GLuint m_texture = 0;
  CCTexture2D* m_textureObject = nullptr;  // retained while quads are pending
  CCGLProgram* m_program = nullptr;  // retained while quads are pending
  ccBlendFunc m_blend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  kmMat4 m_projection{};
};

}  // namespace cocos2d
