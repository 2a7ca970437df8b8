/*
 * Wraps a textured band around a loop of wheels. create() stores the links, builds two buffers and
 * fills both; after that each preFrameUpdate() swaps the buffers and writes new geometry into the
 * one not drawn. A vertex pair holds an inner and an outer point, and its texture position grows
 * with the distance covered along the band. draw() uses the current buffer and first remakes both
 * if the GL context was rebuilt.
 */
#include "vehicles/attachments/ChainTrack.h"

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "foundation/VertexBuffer.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLBlendCache.h"
#include "gl/ccGLStateCache.h"

using namespace cocos2d;

namespace {
const char* const kProgramKey = "chaintrack_shader";
constexpr float kNormaliseGuard = 1.1920929e-07f;
constexpr float kInnerV = 0.05f;
constexpr float kOuterV = 0.95f;
// The band's first pair starts this far into the texture, so scrolling back
// by up to one repeat never reaches negative u.
constexpr float kFirstU = 2.0f;

// A zero-length run stays a zero vector instead of turning into NaN.
CCPoint normalised(const CCPoint& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length < kNormaliseGuard) return v;
  return CCPoint(v.x / length, v.y / length);
}

// Turns a direction a quarter clockwise: (1, 0) becomes (0, -1). With y pointing up, the band
// therefore lies outside the wheels when the links run counter-clockwise around the loop.
CCPoint rightNormal(const CCPoint& e) { return CCPoint(e.y, -e.x); }
}  // namespace

// A negative count is treated as zero, which keeps the vector size valid.
ChainTrack::ChainTrack(Stage* stage, int linkCount)
    : linkCount(std::max(0, linkCount)), links(static_cast<std::size_t>(std::max(0, linkCount)), nullptr),
      stage(stage) {}

ChainTrack* ChainTrack::create(Stage* stage, CCNode* referenceNode, PhysicsSprite* const* links, int linkCount) {
  auto* track = new ChainTrack(stage, linkCount);
  track->init();
  track->referenceNode = referenceNode;
  // With a null array the slots stay null, and updateGeometry() then returns before it writes any
  // points.
  for (int i = 0; i < track->linkCount; ++i) track->links[static_cast<std::size_t>(i)] = links ? links[i] : nullptr;
  // Needs the reference node and the links in place, because it already computes the first band.
  track->buildBuffers();
  track->texture = attachments::loadRepeatingTexture("chaintrack");
  track->lookUpProgram();
  track->autorelease();
  return track;
}

ChainTrack::~ChainTrack() {
  if (texture) texture->release();
  if (program) program->release();
}

void ChainTrack::lookUpProgram() {
  CCGLProgram* found = CCShaderCache::sharedShaderCache()->programForKey(kProgramKey);
  // The new program is retained before the old one is released, so it survives when the cache
  // returns the same one again.
  if (found) found->retain();
  if (program) program->release();
  program = found;
  paramsLocation = program ? program->getUniformLocationForName("u_params") : -1;
  if (!program) CCLog("ChainTrack: shader program %s is not registered", kProgramKey);
}

void ChainTrack::writeSideFlags(VertexBuffer& buffer) {
  // Even vertices are inner points and odd ones outer, matching the order in which
  // updateGeometry() writes its pairs. The flag sits in the z slot, which the geometry pass leaves
  // alone, so it need not be rewritten every frame.
  for (std::size_t i = 0; i < buffer.vertexCount(); ++i) buffer.vertex(i)[2] = (i % 2 == 0) ? 1.0f : 0.0f;
}

void ChainTrack::buildBuffers() {
  vertexCount = (linkCount + 1) * kVerticesPerWheel;
  for (auto& buffer : buffers) {
    buffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(vertexCount));
    attachments::describeStripVertex(*buffer);
    buffer->allocate();
    writeSideFlags(*buffer);
    buffer->upload();
  }
  context_ = attachments::ContextWatch();
  // Two passes, as each fills one buffer: the first makes buffer 1 current and fills 0, the second
  // makes 0 current and fills 1. Otherwise the first frame could draw a buffer without a band.
  updateGeometry(false);
  updateGeometry(false);
}

void ChainTrack::updateGeometry(bool resetFlags) {
  // The swap comes first, so the buffer filled last time is now drawn and the one drawn until now
  // is free to be written.
  currentBuffer = (currentBuffer + 1) % 2;
  VertexBuffer* target = filledBuffer();
  if (!target) return;
  if (resetFlags) writeSideFlags(*target);
  if (!referenceNode || linkCount <= 0) return;
  for (PhysicsSprite* link : links)
    if (!link) return;

  // Link positions are taken out of the reference node's transform, so they must be given in the
  // space of that node's parent.
  const CCAffineTransform toLocal = CCAffineTransformInvert(referenceNode->nodeToParentTransform());
  std::vector<CCPoint> centres;
  centres.reserve(links.size());
  for (PhysicsSprite* link : links) centres.push_back(__CCPointApplyAffineTransform(link->getInterpolatedPosition(), toLocal));

  const float r = innerOffset;
  // With the default sizes the band runs from 10.26 to 20.46 units from the wheel centre.
  const float R = innerOffset + thickness;
  const std::size_t n = centres.size();
  std::size_t vertex = 0;
  float u = 0.0f;
  CCPoint previousMid;
  auto addPair = [&](const CCPoint& at, const CCPoint& d) {
    const CCPoint inner(at.x + r * d.x, at.y + r * d.y);
    const CCPoint outer(at.x + R * d.x, at.y + R * d.y);
    const CCPoint mid((inner.x + outer.x) * 0.5f, (inner.y + outer.y) * 0.5f);
    if (vertex == 0) {
      u = textureScroll + kFirstU;
    } else {
      // Adding up real distances keeps the texture from stretching: two midpoints 30 units apart
      // move u on by 1.5 repeats.
      u += (1.0f / kRepeatLength) * std::hypot(mid.x - previousMid.x, mid.y - previousMid.y);
    }
    previousMid = mid;
    float* a = target->vertex(vertex++);
    a[0] = inner.x;
    a[1] = inner.y;
    a[3] = u;
    a[4] = kInnerV;
    float* b = target->vertex(vertex++);
    b[0] = outer.x;
    b[1] = outer.y;
    b[3] = u;
    b[4] = kOuterV;
  };
  for (std::size_t i = 0; i < n; ++i) {
    // Adding n before the subtraction avoids unsigned wrap-around: for wheel 0 this picks the last
    // wheel.
    const CCPoint& A = centres[(i + n - 1) % n];
    const CCPoint& B = centres[i];
    const CCPoint& C = centres[(i + 1) % n];
    const CCPoint e1 = normalised(CCPoint(B.x - A.x, B.y - A.y));
    const CCPoint e2 = normalised(CCPoint(C.x - B.x, C.y - B.y));
    // The weights 2:1, 1:1 and 1:2 spread the corner. For normals (1, 0) and (0, 1) the directions
    // lie at about 27, 45 and 63 degrees, and d4 completes the turn at 90.
    const CCPoint p = rightNormal(e1);
    const CCPoint q = rightNormal(e2);
    // Around the wheel in three steps from the incoming run's normal to the
    // outgoing one, then straight on to the next wheel.
    const CCPoint d1 = normalised(CCPoint(2.0f * p.x + q.x, 2.0f * p.y + q.y));
    const CCPoint d2 = normalised(CCPoint(p.x + q.x, p.y + q.y));
    const CCPoint d3 = normalised(CCPoint(p.x + 2.0f * q.x, p.y + 2.0f * q.y));
    const CCPoint d4 = normalised(q);
    addPair(B, d1);
    addPair(B, d2);
    addPair(B, d3);
    addPair(B, d4);
    // The fifth pair sits at the next wheel with the same normal, so the run between the two
    // wheels is straight. This makes ten vertices per wheel.
    addPair(C, d4);
  }
  vertexCount = kVerticesPerWheel * linkCount;
  target->upload();
}

void ChainTrack::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  updateGeometry(false);
}

void ChainTrack::onScreenResize(const CCSize& winSize) {
  CCNode::onScreenResize(winSize);
  // Each call reaches one buffer, so it takes two to rewrite the side flags in both.
  updateGeometry(true);
  updateGeometry(true);
}

float ChainTrack::mudParam() const { return attachments::mudTint(stage, mudTravel, kMudCap); }

void ChainTrack::draw() {
  VertexBuffer* buffer = drawnBuffer();
  if (!program || !texture || !buffer) return;
  if (context_.stale()) {
    // Both buffers are lost with the context, not just the one about to be drawn.
    context_.renew({buffers[0].get(), buffers[1].get()});
    lookUpProgram();
    if (!program) return;
  }
  // Blending on with the factors the engine has cached (the band sets none
  // of its own); the engine calls first draw any sprites still batched
  // under the old state.
  ccGLEnable(CC_GL_ALL);
  GLenum source = GL_ONE, destination = GL_ONE_MINUS_SRC_ALPHA;
  ccGLGetBlendFunc(&source, &destination);
  ccGLBlendFunc(source, destination);
  glEnable(GL_BLEND);
  ccGLBindTexture2D(texture->getName());
  program->use();
  program->setUniformForModelViewProjectionMatrix();
  if (paramsLocation >= 0) program->setUniformLocationWith3f(paramsLocation, mudParam(), 0.0f, 0.0f);
  buffer->bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
  buffer->unbind();
  CC_INCREMENT_GL_DRAWS(1);
}
