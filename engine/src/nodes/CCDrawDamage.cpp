/*
 * Finds out which part of the window changes from one frame to the next. CCDrawWalk goes through
 * the node tree without drawing and lists, in draw order, items made of a hash of what is drawn
 * and the window box it covers; CCDamageTracker compares that list with the one it remembered.
 * CCDrawTracking learns during real visits which node classes make GL calls that nothing
 * describes. A walk that meets such a class becomes unbounded, and the frame is then drawn whole.
 */
#include "nodes/CCDrawDamage.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "gl/CCGLProgram.h"
#include "gl/CCQuadRegions.h"
#include "nodes/CCNode.h"
#include "textures/CCTexture2D.h"

namespace cocos2d {

// ---- Boxes and hashes ----

void CCDamageBox::unite(const CCDamageBox& other) {
  // An empty box must not reach the min and max below, where its corners would stretch the result.
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  x0 = std::min(x0, other.x0);
  y0 = std::min(y0, other.y0);
  x1 = std::max(x1, other.x1);
  y1 = std::max(y1, other.y1);
}

CCDamageBox CCDamageBox::clippedTo(long long width, long long height) const {
  // A box beyond the window comes out with crossed edges: x from 900 to 950 in a width of 800
  // becomes 900 to 800. An empty result is swapped for the default box so that such edges don't
  // leak out.
  CCDamageBox clipped{std::max(x0, 0LL), std::max(y0, 0LL), std::min(x1, width), std::min(y1, height)};
  if (clipped.empty()) return CCDamageBox{};
  return clipped;
}

void CCDrawHash::addBytes(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    // The xor comes before the multiply, which wraps around, so the result depends on the order of
    // the bytes and not just on their values.
    m_value ^= bytes[i];
    m_value *= 1099511628211ull;
  }
}

// ---- Class trust ----

namespace {

// A class with no entry in the map is in a third state, not yet known; CCDrawWalk::trusts() deals
// with it.
enum class ClassTrust { Trusted, DrawsByItself };

// One instance serves the whole program. What is learned about classes outlives a visit, while
// visiting, undescribed and node start afresh in beginVisit(). The described field is a count
// rather than a flag because the scopes can nest.
struct Tracking {
  std::unordered_map<std::type_index, ClassTrust> classes;
  std::unordered_map<std::type_index, CCDrawTracking::Describer> describers;
  const CCNode* node = nullptr;  // innermost node being visited
  int described = 0;             // DescribedDraw scopes alive
  bool visiting = false;
  bool undescribed = false;
};

Tracking& tracking() {
  static Tracking state;
  return state;
}

}  // namespace

namespace CCDrawTracking {

void beginVisit() {
  Tracking& t = tracking();
  t.visiting = true;
  t.undescribed = false;
  t.node = nullptr;
}

// Leaves undescribed as it is, so sawUndescribedDrawing() can still be asked after the visit.
void endVisit() {
  Tracking& t = tracking();
  t.visiting = false;
  t.node = nullptr;
}

bool visiting() { return tracking().visiting; }

bool sawUndescribedDrawing() { return tracking().undescribed; }

void trustClassesSeen(const CCDrawWalk& walk) {
  Tracking& t = tracking();
  // emplace leaves an existing entry alone, so a class that noteGLCall() marked DrawsByItself
  // keeps that mark.
  for (const std::type_index& type : walk.unknownClasses()) t.classes.emplace(type, ClassTrust::Trusted);
}

void noteGLCall() {
  Tracking& t = tracking();
  // Calls made inside a DescribedDraw scope are accounted for and teach nothing about the class.
  if (!t.visiting || t.described > 0) return;
  if (t.node && t.describers.count(std::type_index(typeid(*t.node)))) return;
  t.undescribed = true;
  // Outside any node (a scene's own GL before its children) nothing can be
  // learned; the frame that did it is drawn whole anyway.
  if (t.node) t.classes[std::type_index(typeid(*t.node))] = ClassTrust::DrawsByItself;
}

// Forgets what was learned but keeps the registered describers.
void reset() {
  Tracking& t = tracking();
  t.classes.clear();
  t.undescribed = false;
}

void describeClassWith(const std::type_info& type, Describer describer) {
  Tracking& t = tracking();
  t.describers[std::type_index(type)] = describer;
  // What it drew by itself before is told now.
  t.classes[std::type_index(type)] = ClassTrust::Trusted;
}

// Looks up the exact dynamic class, so a subclass of a described class gets null unless it is
// registered itself.
Describer describerOf(const CCNode* node) {
  const auto& describers = tracking().describers;
  const auto found = describers.find(std::type_index(typeid(*node)));
  return found == describers.end() ? nullptr : found->second;
}

// Restoring the previous node on exit means that GL calls made after a child's visit are charged
// to its parent again.
NodeScope::NodeScope(const CCNode* node) : m_previous(tracking().node) { tracking().node = node; }
NodeScope::~NodeScope() { tracking().node = m_previous; }

DescribedDraw::DescribedDraw() { ++tracking().described; }
DescribedDraw::~DescribedDraw() { --tracking().described; }

}  // namespace CCDrawTracking

// ---- The walk ----

CCDrawWalk::CCDrawWalk(const kmMat4& projection, const GLint viewport[4]) : m_projection(projection) {
  std::copy(viewport, viewport + 4, m_viewport);
}

void CCDrawWalk::walk(CCNode* root) {
  if (root) walkNode(root, CCAffineTransformMakeIdentity());
}

void CCDrawWalk::walkNode(CCNode* node, const CCAffineTransform& parentToWorld) {
  // An unbounded frame is drawn whole whatever the rest says (a run's
  // world stops the walk at its sky).
  if (node && !m_unbounded) node->describeVisit(*this, parentToWorld);
}

void CCDrawWalk::walkChildren(CCNode* node, const CCAffineTransform& toWorld, bool behind) {
  // Called once for the children behind the node and once for the rest. Items follow list order,
  // so the list must be sorted beforehand, as describeAround() does.
  CCArray* children = node->getChildren();
  if (!children || children->count() == 0) return;
  for (CCObject* object : children->data()) {
    auto* child = static_cast<CCNode*>(object);
    if ((child->getZOrder() < 0) == behind) walkNode(child, toWorld);
  }
}

bool CCDrawWalk::trusts(const CCNode* node) {
  const std::type_index type(typeid(*node));
  const auto& classes = tracking().classes;
  const auto found = classes.find(type);
  if (found == classes.end()) {
    // An unknown class is believed for now but noted once, so that trustClassesSeen() can later
    // settle it.
    if (std::find(m_unknownClasses.begin(), m_unknownClasses.end(), type) == m_unknownClasses.end()) {
      m_unknownClasses.push_back(type);
    }
    m_meetsUnknownClasses = true;
    return true;
  }
  return found->second == ClassTrust::Trusted;
}

CCDamageBox CCDrawWalk::viewBox() const {
  // Widened before the addition so that the sum cannot overflow an int.
  return CCDamageBox{m_viewport[0], m_viewport[1], static_cast<long long>(m_viewport[0]) + m_viewport[2],
                     static_cast<long long>(m_viewport[1]) + m_viewport[3]};
}

CCDamageBox CCDrawWalk::quadBox(const ccV3F_C4B_T2F_Quad& quad, const CCAffineTransform& t) const {
  ccV3F_C4B_T2F_Quad eye = quad;
  for (ccV3F_C4B_T2F* corner : {&eye.tl, &eye.bl, &eye.tr, &eye.br}) {
    // Both old coordinates are saved first, since each new one is computed from the two of them.
    const float x = corner->vertices.x;
    const float y = corner->vertices.y;
    corner->vertices.x = t.a * x + t.c * y + t.tx;
    corner->vertices.y = t.b * x + t.d * y + t.ty;
  }
  CCDamageBox box;
  if (!ccQuadWindowBounds(eye, m_projection, m_viewport, box.x0, box.y0, box.x1, box.y1)) {
    // Behind the eye or absurdly far: the whole view, to be safe.
    return viewBox();
  }
  return box;
}

void CCDrawWalk::addDrawState(CCDrawHash& hash, const CCTexture2D* texture, const CCGLProgram* program,
                              const ccBlendFunc& blend) {
  hash.add(texture);
  // The pointer stays the same when a texture's contents are replaced, so its version is hashed
  // too; the program's uniforms are treated likewise.
  hash.add(texture ? texture->getContentVersion() : 0u);
  hash.add(program);
  if (program) {
    hash.add(program->getUniformVersion());
    // A program that reads the time never draws the same twice.
    static unsigned int timedDraws = 0;
    // The rising counter gives the item a new hash each time, so its box counts as changed.
    if (program->readsTime()) hash.add(++timedDraws);
  }
  hash.add(blend.src);
  hash.add(blend.dst);
}

void CCDrawWalk::addTransform(CCDrawHash& hash, const CCAffineTransform& t) {
  const float values[6] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
  hash.add(values);
}

void CCDrawWalk::addSolidPolygon(const CCNode* node, const CCAffineTransform& toWorld, const CCPoint* points,
                                 std::size_t count, const ccColor4F& colour) {
  if (count == 0) return;
  CCDrawHash hash;
  hash.add(node);
  addTransform(hash, toWorld);
  hash.add(colour);
  hash.add(m_blendLeft.src);
  hash.add(m_blendLeft.dst);
  CCDamageBox box;
  // Boxed as quads of corners: the same window mapping as textured quads.
  for (std::size_t i = 0; i < count; ++i) {
    hash.add(points[i].x);
    hash.add(points[i].y);
    // All four corners sit on one point, and the union of these boxes covers the polygon. A single
    // point that cannot be mapped widens the box to the whole view.
    ccV3F_C4B_T2F_Quad corner{};
    for (ccV3F_C4B_T2F* c : {&corner.tl, &corner.bl, &corner.tr, &corner.br}) {
      c->vertices.x = points[i].x;
      c->vertices.y = points[i].y;
    }
    box.unite(quadBox(corner, toWorld));
  }
  addItem(hash.value(), box);
}

void CCDrawWalk::addTexturedRect(const CCNode* node, const CCAffineTransform& toWorld, const CCPoint& origin,
                                 const CCPoint& destination, const ccColor4F& colour, const CCTexture2D* texture) {
  CCDrawHash hash;
  hash.add(node);
  addTransform(hash, toWorld);
  hash.add(colour);
  hash.add(texture);
  hash.add(texture ? texture->getContentVersion() : 0u);
  hash.add(m_blendLeft.src);
  hash.add(m_blendLeft.dst);
  const float corners[4] = {origin.x, origin.y, destination.x, destination.y};
  hash.add(corners);
  ccV3F_C4B_T2F_Quad quad{};
  quad.bl.vertices = vertex3(origin.x, origin.y, 0);
  quad.br.vertices = vertex3(destination.x, origin.y, 0);
  quad.tl.vertices = vertex3(origin.x, destination.y, 0);
  quad.tr.vertices = vertex3(destination.x, destination.y, 0);
  addItem(hash.value(), quadBox(quad, toWorld));
}

// ---- Comparing frames ----

CCFrameDamage CCDamageTracker::compare(const CCDrawWalk& walk, std::uint64_t frameKey, long long width,
                                       long long height) const {
  CCFrameDamage damage;
  // The default result stands for a whole redraw. It is returned when there is no usable earlier
  // list to compare with, or when the frame key differs.
  if (!m_valid || walk.unbounded() || frameKey != m_frameKey) return damage;
  const std::vector<CCDrawItem>& now = walk.items();
  // Items alike at both ends are drawn alike in the same order: only the
  // ones between can change a pixel, and only inside their boxes.
  std::size_t head = 0;
  const std::size_t shorter = std::min(now.size(), m_items.size());
  while (head < shorter && now[head] == m_items[head]) ++head;
  // With A B C D before and A X C D now, head is 1 and tail is 2, which leaves B and X. Limiting
  // tail to shorter - head keeps an item from being matched from both ends.
  std::size_t tail = 0;
  while (tail < shorter - head && now[now.size() - 1 - tail] == m_items[m_items.size() - 1 - tail]) ++tail;
  CCDamageBox box;
  for (std::size_t i = head; i + tail < now.size(); ++i) box.unite(now[i].box);
  // Old boxes count as well, because an item that moved or vanished must be painted over where it
  // was.
  for (std::size_t i = head; i + tail < m_items.size(); ++i) box.unite(m_items[i].box);
  box = box.clippedTo(width, height);
  if (box.empty()) {
    damage.kind = CCFrameDamage::Kind::None;
    return damage;
  }
  // A large change costs the same drawn whole, and a whole frame keeps the
  // rasteriser's own savings (split and put-off quads need no scissor).
  if (box.area() * 2 > width * height) return damage;
  // In a window of 800 by 600, a box of 240000 pixels, exactly half, is still a region; anything
  // larger is drawn whole.
  damage.kind = CCFrameDamage::Kind::Region;
  damage.box = box;
  return damage;
}

// Replaces the old list, so compare() has to run first. After an unbounded walk nothing valid is
// kept, and the next comparison asks for a whole frame too.
void CCDamageTracker::remember(const CCDrawWalk& walk, std::uint64_t frameKey) {
  m_items = walk.items();
  m_frameKey = frameKey;
  m_valid = !walk.unbounded();
}

}  // namespace cocos2d
