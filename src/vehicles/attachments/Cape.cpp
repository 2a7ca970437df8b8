/*
 * Builds a small cloth out of Box2D bodies and draws it as a textured strip. The constructor makes
 * the columns of bodies, ties them with rods and welds the first column to the anchor body, then
 * sets up the vertex buffer, texture and shader. From then on savePreviousTransform() pushes the
 * top row before each step, and draw() reads the body positions back into the vertices.
 * releaseBody() ends both: it clears the anchor pointer, which the push and the drawing check
 * first.
 */
#include "vehicles/attachments/Cape.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/VertexBuffer.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "vehicles/attachments/StripVertices.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {
constexpr float kDensity = 0.05f;
constexpr float kFriction = 0.01f;
// The pennant's outer corners: short, the last one swept forward.
constexpr float kPennantDrop = 0.2f;
constexpr float kPennantSweep = 0.6f;
constexpr float kMudCap = 0.42f;
// The same program key as the hovercraft skirt: both use the strip vertex layout and feed the mud
// amount to u_param.
const char* const kProgramKey = "hovercraft_skirt_shader";

// Makes one cloth node: a small, light circle that may fall asleep, so whoever pushes it has to
// wake it.
b2Body* makeClothBody(b2World* world, const b2Vec2& at, float linearDamping) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = at;
  def.linearDamping = linearDamping;
  def.angularDamping = 0.0f;
  def.allowSleep = true;
  def.awake = true;
  def.gravityScale = 1.0f;
  b2Body* body = world->CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = Cape::kBodyRadius;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = kDensity;
  fixture.friction = kFriction;
  fixture.restitution = 0.0f;
  // Cloth touches only cloth.
  fixture.filter.categoryBits = Cape::kCategory;
  fixture.filter.maskBits = Cape::kMask;
  body->CreateFixture(&fixture);
  return body;
}

// Ties the centres of mass of two bodies as they stand now, so both must already be in their rest
// positions.
void rod(b2World* world, b2Body* a, b2Body* b) {
  b2compat::createDistanceJoint(world, a, b, a->GetWorldCenter(), b->GetWorldCenter(), 0.0f, 0.0f, false);
}

void weld(b2World* world, b2Body* clothBody, b2Body* anchor) {
  b2WeldJointDef def;
  def.Initialize(clothBody, anchor, clothBody->GetWorldCenter());
  world->CreateJoint(&def);
}
}  // namespace

Cape::Cape(PlayerCar* owner, const char* textureName, b2World* world, b2Body* anchorBody, float length, float width,
           bool pennant, float linearDamping, Stage* stage, float attachX, float attachY)
    : anchorBody(anchorBody),
      owner(owner),
      stage(stage),
      attachPoint(attachX, attachY),
      length(length),
      width(width),
      pennant(pennant) {
  CCSprite::init();
  body = anchorBody;
  // Without a world or an anchor no bodies are made; updateVertices() then finds nothing to read
  // and leaves the buffer alone.
  if (world && anchorBody) build(world, linearDamping);

  vertexBuffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(vertexCount));
  attachments::describeStripVertex(*vertexBuffer);
  vertexBuffer->allocate();
  updateVertices();

  texture = attachments::loadRepeatingTexture(textureName);
  lookUpProgram();
}

Cape::~Cape() {
  // Gives back the reference loadRepeatingTexture() took. The bodies and joints are not touched,
  // as they belong to the world.
  if (texture) texture->release();
}

void Cape::build(b2World* world, float linearDamping) {
  // Four columns leave three gaps: a length of 3 gives a step of 1, with the columns at 0, -1, -2
  // and -3 from the attach point.
  const float step = length / static_cast<float>(columnCount - 1);
  // The first top body gets its rod to the anchor, each later one to the top body of the column
  // before.
  b2Body* previousTop = anchorBody;
  for (int i = 0; i < columnCount; ++i) {
    const b2Vec2 topAt(attachPoint.x - static_cast<float>(i) * step, attachPoint.y);
    b2Body* top = makeClothBody(world, topAt, linearDamping);
    rod(world, top, previousTop);

    // With a width of 1 a plain column hangs 1 down. On a pennant the first and last columns drop
    // just 0.2, and the last bottom body also moves 0.6 towards the anchor's side.
    b2Vec2 bottomAt(topAt.x, topAt.y - width);
    if (pennant && i == 0) bottomAt = b2Vec2(topAt.x, topAt.y - kPennantDrop);
    if (pennant && i == columnCount - 1) bottomAt = b2Vec2(topAt.x + kPennantSweep, topAt.y - kPennantDrop);
    b2Body* bottom = makeClothBody(world, bottomAt, linearDamping);
    rod(world, top, bottom);

    // Welding both bodies of the first column fixes that edge to the anchor, so it turns with it;
    // the other columns hang on their rods alone.
    if (i == 0) {
      weld(world, top, anchorBody);
      weld(world, bottom, anchorBody);
    }
    bodies.push_back(bottom);
    bodies.push_back(top);
    topBodies.push_back(top);
    bottomBodies.push_back(bottom);
    previousTop = top;
  }
}

void Cape::lookUpProgram() {
  program = CCShaderCache::sharedShaderCache()->programForKey(kProgramKey);
  if (!program) {
    CCLog("Cape: shader program %s is not registered", kProgramKey);
    paramLocation = -1;
    return;
  }
  // A negative location means the program has no such uniform; draw() then skips setting it.
  paramLocation = program->getUniformLocationForName("u_param");
  setShaderProgram(program);
}

bool Cape::readsBody(const b2Body* candidate) const {
  if (!candidate) return false;
  return candidate == anchorBody || candidate == body ||
         std::find(bodies.begin(), bodies.end(), candidate) != bodies.end();
}

void Cape::releaseBody() {
  // Drops the pointers without destroying a body. With the lists empty and the anchor null, later
  // calls to applyDrag(), updateVertices() and draw() return early.
  PhysicsSprite::releaseBody();
  anchorBody = nullptr;
  bodies.clear();
  topBodies.clear();
  bottomBodies.clear();
}

b2Vec2 Cape::dragForce() const {
  const b2Vec2 v = owner ? owner->getLinearVelocity() : b2Vec2(0.0f, 0.0f);
  // At a velocity of (10, 0) the force is (-0.034, -0.001): -0.03 of drag plus the steady push.
  // Without an owner just the push is left.
  return b2Vec2(kDragPerStep * v.x + kPushX, kDragPerStep * v.y + kPushY);
}

void Cape::applyDrag() {
  if (!anchorBody) return;
  const b2Vec2 force = dragForce();
  for (b2Body* top : topBodies) {
    if (top->GetType() != b2_dynamicBody) continue;
    // The flag wakes a sleeping body, so a cape at rest starts to stream again.
    top->ApplyForceToCenter(force, true);
  }
}

void Cape::savePreviousTransform() {
  PhysicsSprite::savePreviousTransform();
  applyDrag();
}

float Cape::mudParam() const { return attachments::mudTint(stage, mudTravel, kMudCap); }

void Cape::updateVertices() {
  // Top and bottom bodies are added in pairs, so checking the size of one list covers both.
  if (!vertexBuffer || !anchorBody || topBodies.size() != static_cast<std::size_t>(columnCount)) return;
  const b2Vec2 p = anchorBody->GetPosition();
  // The node already turns with the anchor, so its angle is taken out here or the cloth would be
  // turned twice. With the anchor at 90 degrees, a body at world offset (0, 1) ends up at (1, 0).
  const b2Rot unturn(-anchorBody->GetAngle());
  for (int i = 0; i < columnCount; ++i) {
    const b2Vec2 top = b2Mul(unturn, topBodies[static_cast<std::size_t>(i)]->GetPosition() - p);
    const b2Vec2 bottom = b2Mul(unturn, bottomBodies[static_cast<std::size_t>(i)]->GetPosition() - p);
    // Top and bottom vertices alternate, as the triangle strip needs: column 2 fills vertices 4
    // and 5.
    float* t = vertexBuffer->vertex(static_cast<std::size_t>(2 * i));
    float* b = vertexBuffer->vertex(static_cast<std::size_t>(2 * i + 1));
    t[0] = top.x;
    t[1] = top.y;
    b[0] = bottom.x;
    b[1] = bottom.y;
  }
  attachments::finishClothColumns(*vertexBuffer, columnCount);
  vertexBuffer->upload();
}

void Cape::draw() {
  // Released: its bodies may be gone.
  if (!anchorBody || !program || !texture || !vertexBuffer) return;
  if (context_.stale()) {
    context_.renew({vertexBuffer.get()});
    lookUpProgram();  // a relinked program may place its uniforms anew
  }
  ccGLEnable(CC_GL_ALL);
  program->use();
  program->setUniformForModelViewProjectionMatrix();
  if (paramLocation >= 0) program->setUniformLocationWith1f(paramLocation, mudParam());
  updateVertices();
  ccGLBindTexture2D(texture->getName());
  vertexBuffer->bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
  vertexBuffer->unbind();
  CC_INCREMENT_GL_DRAWS(1);
}
