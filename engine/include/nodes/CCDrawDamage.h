#pragma once
// What a frame will draw, worked out before it is drawn, so a frame can be
// drawn only where it differs from the last one (or not at all).
//
// CCDrawWalk goes over the visible scene as visit() would, without GL: every
// node says what it draws (CCNode::describeDrawing) as items, each a hash of
// everything that decides its pixels and its box in window pixels. A node
// whose drawing cannot be described makes the frame unbounded: drawn whole.
//
// Which node classes draw only through the engine's described paths is
// learned while frames are drawn (CCDrawTracking): a class never drawn yet,
// or one whose draw() made GL calls of its own, is not trusted.
#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <vector>

#include "base/CCAffineTransform.h"
#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "gl/kmMat4.h"

namespace cocos2d {

class CCNode;
class CCTexture2D;
class CCGLProgram;

// Window pixels [x0, x1) x [y0, y1), rows counted from the bottom.
struct CCDamageBox {
  long long x0 = 0;
  long long y0 = 0;
  long long x1 = 0;
  long long y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void unite(const CCDamageBox& other);
  CCDamageBox clippedTo(long long width, long long height) const;
  long long area() const { return empty() ? 0 : (x1 - x0) * (y1 - y0); }
};

// 64-bit FNV-1a over the bytes that decide an item's pixels.
class CCDrawHash {
 public:
  void addBytes(const void* data, std::size_t size);
  template <class T>
  void add(const T& value) {
    addBytes(&value, sizeof(value));
  }
  std::uint64_t value() const { return m_value; }

 private:
  std::uint64_t m_value = 1469598103934665603ull;
};

struct CCDrawItem {
  std::uint64_t hash = 0;
  CCDamageBox box;  // empty: draws no pixel
  bool operator==(const CCDrawItem& other) const {
    return hash == other.hash && box.x0 == other.box.x0 && box.y0 == other.box.y0 && box.x1 == other.box.x1 &&
           box.y1 == other.box.y1;
  }
};

class CCDrawWalk {
 public:
  // The projection and viewport the frame draws with; the model-view at
  // the root is the identity (the director's 2D set-up).
  CCDrawWalk(const kmMat4& projection, const GLint viewport[4]);

  // Walks a scene root as visit() would.
  void walk(CCNode* root);
  // A child (or a node drawn in a node's place), visible or not.
  void walkNode(CCNode* node, const CCAffineTransform& parentToWorld);
  // Children of `node` in drawing order: those with z < 0 (`behind`), or the rest.
  void walkChildren(CCNode* node, const CCAffineTransform& toWorld, bool behind);

  // False when the node's class draws by itself: the caller makes the frame
  // unbounded. A class not seen drawing yet makes the frame whole (and is
  // learned by it) but is walked on.
  bool trusts(const CCNode* node);
  void addUnbounded() { m_unbounded = true; }
  void addItem(std::uint64_t hash, const CCDamageBox& box) { m_items.push_back({hash, box}); }
  // The window box of a quad given in node space.
  CCDamageBox quadBox(const ccV3F_C4B_T2F_Quad& quad, const CCAffineTransform& toWorld) const;
  // Hash of the state a textured quad draw reads (texture by identity and
  // content version, never by binding it).
  static void addDrawState(CCDrawHash& hash, const CCTexture2D* texture, const CCGLProgram* program,
                           const ccBlendFunc& blend);
  static void addTransform(CCDrawHash& hash, const CCAffineTransform& t);
  // A filled polygon in one colour, as ccDrawSolidPoly draws it in node
  // space (the blend is whatever the draw before left).
  void addSolidPolygon(const CCNode* node, const CCAffineTransform& toWorld, const CCPoint* points, std::size_t count,
                       const ccColor4F& colour);
  // The whole view: the box of a draw that may touch any pixel of it.
  CCDamageBox viewBox() const;
  // A draw that sets the blend function and leaves it set (batches, particles).
  void noteBlendLeft(const ccBlendFunc& blend) { m_blendLeft = blend; }
  // An upright rectangle of a whole texture tinted by `colour`, as
  // ccDrawSolidRectWithUVs draws it with (0, 0)-(1, 1) over that texture.
  void addTexturedRect(const CCNode* node, const CCAffineTransform& toWorld, const CCPoint& origin,
                       const CCPoint& destination, const ccColor4F& colour, const CCTexture2D* texture);

  bool unbounded() const { return m_unbounded || m_meetsUnknownClasses; }
  const std::vector<CCDrawItem>& items() const { return m_items; }
  // Classes met that were not trusted yet.
  const std::vector<std::type_index>& unknownClasses() const { return m_unknownClasses; }

 private:
  kmMat4 m_projection;
  GLint m_viewport[4];
  std::vector<CCDrawItem> m_items;
  std::vector<std::type_index> m_unknownClasses;
  bool m_unbounded = false;
  // Classes not seen yet make the frame whole too, but the walk goes on to
  // meet them all, so that one whole frame learns them.
  bool m_meetsUnknownClasses = false;
  ccBlendFunc m_blendLeft{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};  // the director's at the frame's start
};

// What differs between the frame drawn last and the one about to be drawn.
struct CCFrameDamage {
  enum class Kind { None, Region, Whole };
  Kind kind = Kind::Whole;
  CCDamageBox box;  // for Region: window pixels to draw and present
};

// Keeps the last drawn frame's items and compares the next frame with them.
class CCDamageTracker {
 public:
  // `frameKey` hashes what decides the whole picture (scene, sizes,
  // projection); a different key means a whole frame.
  CCFrameDamage compare(const CCDrawWalk& walk, std::uint64_t frameKey, long long width, long long height) const;
  // The frame was drawn as the walk said.
  void remember(const CCDrawWalk& walk, std::uint64_t frameKey);
  // The picture the last frame left is gone or unknown: draw the next whole.
  void forget() { m_valid = false; }

 private:
  std::vector<CCDrawItem> m_items;
  std::uint64_t m_frameKey = 0;
  bool m_valid = false;
};

// Which node drew what while a frame's scene was visited.
namespace CCDrawTracking {
// The scene's visit starts or ends.
void beginVisit();
void endVisit();
bool visiting();
// Since beginVisit(), GL drawing the walk could not have described (a
// class drawing by itself, or drawing outside any node's draw).
bool sawUndescribedDrawing();
// Classes seen drawing in a whole frame become trusted (unless they drew
// by themselves there).
void trustClassesSeen(const CCDrawWalk& walk);
// Every engine GL entry point a node's draw can use calls this.
void noteGLCall();
// Forgets every learned class (tests).
void reset();
// Tells, for a class that draws by itself, what its draw() draws (its own
// part: children are walked as usual). Its GL calls are then expected, and
// frames with it are bounded by what the describer adds. The describer must
// hash everything its draw() reads. Classes outside the engine that cannot
// override CCNode::describeDrawing are described this way.
using Describer = void (*)(CCNode* node, CCDrawWalk& walk, const CCAffineTransform& toWorld);
void describeClassWith(const std::type_info& type, Describer describer);
// The describer of the node's class, or null.
Describer describerOf(const CCNode* node);

// The innermost node being visited, while alive.
class NodeScope {
 public:
  explicit NodeScope(const CCNode* node);
  ~NodeScope();
  NodeScope(const NodeScope&) = delete;
  NodeScope& operator=(const NodeScope&) = delete;

 private:
  const CCNode* m_previous;
};

// Around the engine's own described drawing (sprites, batches, particles,
// the quad batcher): its GL calls are not a class drawing by itself.
class DescribedDraw {
 public:
  DescribedDraw();
  ~DescribedDraw();
  DescribedDraw(const DescribedDraw&) = delete;
  DescribedDraw& operator=(const DescribedDraw&) = delete;
};
}  // namespace CCDrawTracking

}  // namespace cocos2d
