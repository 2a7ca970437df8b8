#include "StillQuadCopies.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "gl/CCGLContextListeners.h"
#include "gl/CCQuadBatcher.h"
#include "gl/CCQuadRegions.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// Smaller quads cost little to filter: a copy would not pay for its draw.
constexpr long long kMinCopyPixels = 96 * 96;
// Distinct still quads remembered at once (a screen's large HUD sprites).
constexpr std::size_t kMaxStillQuads = 16;
// Frames without a copy drawn before it is given back.
constexpr std::uint64_t kIdleFramesBeforeRelease = 120;
// What lies under a quad is read and put back in bands while its copy is
// made, each at most the frame's pixels over this: a window-wide quad's
// would otherwise be a second window of texels for a moment. Every band is
// a read-back, which makes the rasteriser finish all it was given so far,
// so bands stay few: a HUD box takes one (bands of 64 rows made the frame
// in which the run's HUD is first copied three times as long).
constexpr long long kPutBackBandDivisor = 4;
// Copies made in one frame: a screen's large quads go still together (the
// run's HUD as its fade ends), and each copy's read-backs wait for the
// rasteriser; the others are drawn themselves until a later frame copies them.
constexpr int kCopiesMadePerFrame = 2;

}  // namespace

// Compared bytewise: every member is plain data and the padding is zeroed.
struct StillQuadCopies::Key {
  ccV3F_C4B_T2F_Quad quad;
  GLuint textureName;
  unsigned int textureVersion;
  ccTexParams params;
  const void* program;
  GLenum blendSrc;
  GLenum blendDst;
  kmMat4 projection;
  GLint viewport[4];
  GLint framebuffer;
  unsigned int generation;

  Key(const ccV3F_C4B_T2F_Quad& q, const StillQuadState& state) {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    quad = q;
    textureName = state.textureName;
    textureVersion = state.texture->getContentVersion();
    params = state.texture->getTexParameters();
    program = state.program;
    blendSrc = state.blend.src;
    blendDst = state.blend.dst;
    projection = state.projection;
    std::copy(state.viewport, state.viewport + 4, viewport);
    framebuffer = state.framebuffer;
    generation = ccGLContextGeneration();
  }
  bool operator==(const Key& other) const { return std::memcmp(this, &other, sizeof(Key)) == 0; }
};
static_assert(std::is_trivially_copyable_v<ccV3F_C4B_T2F_Quad> && std::is_trivially_copyable_v<kmMat4>);

struct StillQuadCopies::Entry {
  Key key;
  long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels it may touch
  std::uint64_t seen = 0;                    // the last frame it was drawn in
  std::uint64_t drawnFromCopy = 0;           // the last frame its copy was drawn
  GLuint copy = 0;                           // its pixels, texel for window pixel; 0: none
  long long copyTexels = 0;                  // the copy texture's size
  unsigned int copyGeneration = 0;           // the context the copy belongs to

  long long width() const { return x1 - x0; }
  long long height() const { return y1 - y0; }
  long long pixels() const { return width() * height(); }
  bool copied() const { return copy != 0 && copyGeneration == ccGLContextGeneration(); }
};

StillQuadCopies::StillQuadCopies() {
  // Never destroyed: the registry may go first at exit. The copies of a lost
  // context are gone with it.
  m_listener = new CCGLContextListener(
      CCGLRebuildPhase::Buffers, [this] { forgetCopies(); }, [] {});
}

StillQuadCopies::~StillQuadCopies() = default;

void StillQuadCopies::setEnabled(bool enabled) { m_enabled = enabled; }

void StillQuadCopies::beginFrame(GLuint framebuffer, long width, long height) {
  m_frameTarget = framebuffer;
  m_frameWidth = width;
  m_frameHeight = height;
  if (!m_enabled) return;
  // The copy is read from the target: without alpha there it would lose
  // the quad's.
  GLint alphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  m_frameHasAlpha = alphaBits >= 8 && targetIsFrameSized();
  ++m_frame;
  m_planned = nullptr;
  m_copiesMadeThisFrame = 0;
  for (Entry& entry : m_entries) {
    if (entry.copied() && entry.drawnFromCopy + kIdleFramesBeforeRelease < m_frame) dropCopy(entry, true);
  }
}

bool StillQuadCopies::planCopy(const ccV3F_C4B_T2F_Quad& quad, const StillQuadState& state) {
  m_planned = nullptr;
  if (!m_enabled || !state.texture) return false;
  // The frame's own target, its viewport the whole of it: the copy target
  // is as large, so the rasteriser sees and clips the quad alike on both.
  if (static_cast<GLuint>(state.framebuffer) != m_frameTarget || state.viewport[0] != 0 || state.viewport[1] != 0 ||
      state.viewport[2] != m_frameWidth || state.viewport[3] != m_frameHeight || m_frameWidth <= 0 ||
      m_frameHeight <= 0 || !m_frameHasAlpha) {
    return false;
  }
  // Upright rectangles only: the rasteriser was seen to fill the pixels
  // along a turned quad's diagonal a little differently on the two targets.
  const float* m = state.projection.mat;
  if (quad.tl.vertices.x != quad.bl.vertices.x || quad.tr.vertices.x != quad.br.vertices.x ||
      quad.tl.vertices.y != quad.tr.vertices.y || quad.bl.vertices.y != quad.br.vertices.y || m[1] != 0.0f ||
      m[4] != 0.0f) {
    return false;
  }
  long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!ccQuadWindowBounds(quad, state.projection, state.viewport, x0, y0, x1, y1)) return false;
  x0 = std::max(x0, 0LL);
  y0 = std::max(y0, 0LL);
  x1 = std::min(x1, static_cast<long long>(state.viewport[2]));
  y1 = std::min(y1, static_cast<long long>(state.viewport[3]));
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < kMinCopyPixels) return false;
  // Window positions are interpolated as texture coordinates: only exact
  // where every corner has the same w.
  double x = 0, y = 0, w0 = 0, w = 0;
  for (const ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
    if (!ccCornerWindowPosition(*corner, state.projection, state.viewport, x, y, corner == &quad.tl ? w0 : w)) {
      return false;
    }
    if (corner != &quad.tl && w != w0) return false;
  }

  const Key key(quad, state);
  auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
  if (found == m_entries.end()) {
    if (m_entries.size() < kMaxStillQuads) {
      m_entries.push_back(Entry{key});
      found = m_entries.end() - 1;
    } else {
      // Quads that moved on go first, copies last: a frame's moving quads
      // must not push out the still ones drawn after them.
      found = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return std::make_pair(a.copied(), a.seen) < std::make_pair(b.copied(), b.seen);
      });
      dropCopy(*found, found->copied());
      *found = Entry{key};
    }
    found->x0 = x0;
    found->y0 = y0;
    found->x1 = x1;
    found->y1 = y1;
    found->seen = m_frame;
    return false;
  }
  Entry& entry = *found;
  const bool stillSinceLastFrame = entry.seen + 1 == m_frame;
  const bool alreadyThisFrame = entry.seen == m_frame;
  entry.seen = m_frame;
  if (entry.copied()) {
    m_planned = &entry;
    return true;
  }
  dropCopy(entry, false);  // of a lost context, if any
  if (!stillSinceLastFrame || alreadyThisFrame || m_copiesMadeThisFrame >= kCopiesMadePerFrame) return false;
  // No room beside the copies there are: it is drawn itself.
  if (!makeRoomFor(entry)) return false;
  m_planned = &entry;
  return true;
}

void StillQuadCopies::drawPlanned(const ccV3F_C4B_T2F_Quad& quad, const StillQuadState& state) {
  Entry* entry = m_planned;
  m_planned = nullptr;
  if (entry && !entry->copied()) makeCopy(*entry, quad, state);
  if (!entry || !entry->copied()) {
    CCQuadBatcher::drawQuads(&quad, 1);
    return;
  }
  // The copy, texel for pixel: its texture coordinates are the corners'
  // window positions.
  ccV3F_C4B_T2F_Quad fromCopy = quad;
  for (ccV3F_C4B_T2F* corner : {&fromCopy.tl, &fromCopy.bl, &fromCopy.tr, &fromCopy.br}) {
    double x = 0, y = 0, w = 0;
    ccCornerWindowPosition(*corner, state.projection, state.viewport, x, y, w);
    corner->colors = ccc4(255, 255, 255, 255);
    corner->texCoords.u = static_cast<GLfloat>((x - entry->x0) / entry->width());
    corner->texCoords.v = static_cast<GLfloat>((y - entry->y0) / entry->height());
  }
  glBindTexture(GL_TEXTURE_2D, entry->copy);
  CCQuadBatcher::drawQuads(&fromCopy, 1);
  glBindTexture(GL_TEXTURE_2D, state.textureName);
  entry->drawnFromCopy = m_frame;
  ++m_counts.drawn;
}

void StillQuadCopies::makeCopy(Entry& entry, const ccV3F_C4B_T2F_Quad& quad, const StillQuadState& state) {
  // The quad is drawn unblended on the frame's own target and read from
  // there, so the copy holds the very bytes that target's rasteriser makes
  // of it; what was under it is read first and put back 1:1, a band of rows
  // at a time (the scissor keeps each draw to its band and changes none of
  // the pixels in it).
  const GLint x0 = static_cast<GLint>(entry.x0), y0 = static_cast<GLint>(entry.y0);
  const GLsizei width = static_cast<GLsizei>(entry.width()), height = static_cast<GLsizei>(entry.height());
  entry.copy = makeNearestTexture(width, height);
  entry.copyTexels = static_cast<long long>(width) * height;
  entry.copyGeneration = ccGLContextGeneration();
  const long long bandTexels = std::max(1LL, m_frameWidth * static_cast<long long>(m_frameHeight) / kPutBackBandDivisor);
  const GLsizei bandRows = static_cast<GLsizei>(std::clamp(bandTexels / width, 1LL, static_cast<long long>(height)));
  const GLuint under = makeNearestTexture(width, bandRows);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  for (GLsizei row = 0; row < height; row += bandRows) {
    const GLsizei rows = std::min(bandRows, height - row);
    glScissor(x0, y0 + row, width, rows);
    glBindTexture(GL_TEXTURE_2D, under);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x0, y0 + row, width, rows);
    glBindTexture(GL_TEXTURE_2D, state.textureName);
    CCQuadBatcher::drawQuads(&quad, 1);
    glBindTexture(GL_TEXTURE_2D, entry.copy);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, x0, y0 + row, width, rows);
    putBack(under, x0, y0 + row, width, rows, bandRows, state);
    ++m_counts.bands;
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glDeleteTextures(1, &under);
  glBindTexture(GL_TEXTURE_2D, state.textureName);
  ++m_counts.made;
  ++m_copiesMadeThisFrame;
}

bool StillQuadCopies::targetIsFrameSized() const {
  // The window system's framebuffer is the host's to size (it turns copies
  // on only where that follows the frame). A framebuffer object's storage
  // may still be the old size for a frame after the window changed: pixels
  // read outside it would be black.
  if (m_frameTarget == 0) return true;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                        &type);
  if (type != GL_RENDERBUFFER) return false;
  GLint name = 0, previous = 0, width = 0, height = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                        &name);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(name));
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
  glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
  return width == m_frameWidth && height == m_frameHeight;
}

bool StillQuadCopies::makeRoomFor(const Entry& entry) {
  // The copies together hold at most a frame's pixels. Copies not drawn in
  // this frame or the last are given up for room, the longest unseen first.
  const long long room = static_cast<long long>(m_frameWidth) * m_frameHeight;
  if (heldTexels() + entry.pixels() <= room) return true;
  std::vector<Entry*> idle;
  for (Entry& other : m_entries) {
    if (&other != &entry && other.copied() && other.seen + 1 < m_frame) idle.push_back(&other);
  }
  std::sort(idle.begin(), idle.end(), [](const Entry* a, const Entry* b) { return a->seen < b->seen; });
  for (Entry* other : idle) {
    if (heldTexels() + entry.pixels() <= room) break;
    dropCopy(*other, true);
  }
  return heldTexels() + entry.pixels() <= room;
}

long long StillQuadCopies::heldTexels() const {
  long long texels = 0;
  for (const Entry& entry : m_entries) {
    if (entry.copied()) texels += entry.copyTexels;
  }
  return texels;
}

void StillQuadCopies::putBack(GLuint texture, GLint x, GLint y, GLsizei width, GLsizei height, GLsizei textureRows,
                              const StillQuadState& state) {
  // Whole pixels in normalised device coordinates: no pixel centre lies on
  // an edge, every texel lands on its own pixel.
  const auto ndc = [](double p, double size) { return static_cast<GLfloat>(2.0 * p / size - 1.0); };
  const GLfloat left = ndc(x, state.viewport[2]), right = ndc(x + width, state.viewport[2]);
  const GLfloat bottom = ndc(y, state.viewport[3]), top = ndc(y + height, state.viewport[3]);
  const ccColor4B white = ccc4(255, 255, 255, 255);
  // The texture's first `height` of `textureRows` rows.
  const GLfloat topRow = static_cast<GLfloat>(height) / static_cast<GLfloat>(textureRows);
  const ccV3F_C4B_T2F_Quad box{{{left, top, 0}, white, {0, topRow}},
                               {{left, bottom, 0}, white, {0, 0}},
                               {{right, top, 0}, white, {1, topRow}},
                               {{right, bottom, 0}, white, {1, 0}}};
  kmMat4 identity;
  kmMat4Identity(&identity);
  state.program->setUniformsForBuiltins(identity, identity);
  glBindTexture(GL_TEXTURE_2D, texture);
  CCQuadBatcher::drawQuads(&box, 1);
  state.program->setUniformsForBuiltins(identity, state.projection);
}

GLuint StillQuadCopies::makeNearestTexture(GLsizei width, GLsizei height) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return name;
}

void StillQuadCopies::dropCopy(Entry& entry, bool deleteName) {
  if (deleteName && entry.copy) glDeleteTextures(1, &entry.copy);
  entry.copy = 0;
  entry.copyTexels = 0;
}

void StillQuadCopies::forgetCopies() {
  for (Entry& entry : m_entries) dropCopy(entry, false);
}

}  // namespace cocos2d
