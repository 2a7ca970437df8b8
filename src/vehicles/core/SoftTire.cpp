/*
 * Simulates a tyre as a hub body with 16 rim bodies around it, each on its own spring and slide
 * joint, and draws it from their positions. Before a physics step savePreviousTransform() keeps
 * the old rim positions; draw() then blends old and new in fillVertices(), uploads both buffers
 * and draws the hub fan and the tread strip. Directions, rim bodies and rim positions share one
 * index per spoke, so they must keep the same order and length.
 */
#include "vehicles/core/SoftTire.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "foundation/PhysicsObject.h"
#include "gl/CCGLContextListeners.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "world/CollisionBits.h"
#include "world/Stage.h"

using namespace cocos2d;

namespace {
// A full turn split over 16 spokes, 2 * pi / 16; it has to change together with kSegments.
constexpr float kAngleStep = 0.3926991f;

b2Body* makeBody(b2World* world, const b2Vec2& position, float shapeRadius, float density, float friction,
                 uint16_t maskBits, PhysicsObject* userData) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = position;
  // Continuous collision also against other dynamic bodies, so small fast rim bodies do not pass
  // through them.
  def.bullet = true;
  b2Body* body = world->CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = shapeRadius;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = density;
  fixture.friction = friction;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = collision::kCar;
  fixture.filter.maskBits = maskBits;
  fixture.filter.groupIndex = 0;
  body->CreateFixture(&fixture);
  b2compat::setUserData(body, userData);
  return body;
}
}  // namespace

SoftTire::SoftTire(const char* textureFile, Stage* stage, b2World* world, float x, float y, float radius,
                   float hubFactor, float springHz, float density, float friction, uint16_t maskBits,
                   PhysicsObject* userData)
    : stage(stage), radius(radius), hubFactor(hubFactor) {
  for (int i = 0; i < segmentCount; ++i) {
    const float angle = static_cast<float>(i) * kAngleStep;
    directions.emplace_back(std::cos(angle), std::sin(angle));
  }
  makeBuffers();

  const b2Vec2 centre(x, y);
  const float rimRadius = kRimShare * radius;
  for (int i = 0; i < segmentCount; ++i) {
    // Rim centres are set in by their own radius, so their outer edges touch the tyre's: for
    // radius 1 the centres lie at 0.865 and reach 0.865 + 0.135 = 1.
    const b2Vec2 offset = (radius - rimRadius) * directions[static_cast<std::size_t>(i)];
    rimBodies.push_back(makeBody(world, centre + offset, rimRadius, density, friction, maskBits, userData));
  }
  b2Body* hub = makeBody(world, centre, radius * hubFactor, density, friction, maskBits, userData);

  for (int i = 0; i < segmentCount; ++i) {
    b2Body* rim = rimBodies[static_cast<std::size_t>(i)];
    // The spring that pushes a squashed rim body back to its place.
    b2compat::createDistanceJoint(world, rim, hub, rim->GetPosition(), centre, springHz, 0.5f, false);
    // Keeps the body on its spoke: inwards by at most the hub radius, never outwards.
    b2PrismaticJointDef slide;
    // The axis points from rim to hub and the hub is the second body, so a rim body pushed inwards
    // gives a negative translation. That is why the lower limit carries the travel.
    slide.Initialize(rim, hub, rim->GetPosition(), -directions[static_cast<std::size_t>(i)]);
    slide.enableLimit = true;
    slide.lowerTranslation = -(radius * hubFactor);
    slide.upperTranslation = 0.0f;
    slide.enableMotor = false;
    slide.collideConnected = false;
    world->CreateJoint(&slide);
  }
  hubBody = hub;

  PhysicsSprite::initWithFile(textureFile, hub, 2.0f * radius, 2.0f * radius);
  setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
  // The vertices are laid out around the local origin, so the anchor must be there for the hub's
  // centre to fall on the node's position.
  setAnchorPoint(CCPoint(0.0f, 0.0f));
  // Needs the shader program set above, since it looks the location up in it.
  refreshColorUniform();
}

SoftTire::~SoftTire() = default;

void SoftTire::makeBuffers() {
  // The fan holds the centre, 16 spokes and the first spoke again, 18 vertices; the strip holds 17
  // inner and outer pairs, 34.
  fanBuffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(segmentCount + 2));
  treadBuffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(2 * (segmentCount + 1)));
  for (VertexBuffer* buffer : {fanBuffer.get(), treadBuffer.get()}) {
    buffer->addAttribute(kCCVertexAttrib_Position, 2);
    buffer->addAttribute(kCCVertexAttrib_TexCoords, 2);
    buffer->allocate();
  }
  bufferGeneration_ = ccGLContextGeneration();
}

bool SoftTire::ownsBody(const b2Body* candidate) const {
  if (!candidate) return false;
  return candidate == hubBody || std::find(rimBodies.begin(), rimBodies.end(), candidate) != rimBodies.end();
}

void SoftTire::savePreviousTransform() {
  PhysicsSprite::savePreviousTransform();
  // rimPositions has room for kSegments entries, so there may not be more rim bodies than that.
  for (std::size_t i = 0; i < rimBodies.size(); ++i) rimPositions[i] = rimBodies[i]->GetPosition();
}

void SoftTire::refreshColorUniform() {
  CCGLProgram* program = getShaderProgram();
  uniformProgram_ = program;
  colorUniform = program ? program->getUniformLocationForName("u_color") : -1;
}

std::array<float, 4> SoftTire::tint() const {
  // Headlights are tested first, so such a stage gets grey even in game mode 1.
  if (stage && stage->hasHeadlights()) return {0.6f, 0.6f, 0.6f, 1.0f};
  if (stage && stage->getGameMode() == 1) return {0.0f, 0.0f, 0.0f, 1.0f};
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

void SoftTire::fillVertices() {
  const std::size_t n = static_cast<std::size_t>(segmentCount);
  // Positions in the node's frame: its own scale maps the image onto the
  // tyre, so undo it to keep physical sizes.
  const float s = m_fScaleX != 0.0f ? 1.0f / m_fScaleX : 1.0f;
  const float hubRadius = radius * hubFactor;

  float* centreVertex = fanBuffer->vertex(0);
  centreVertex[0] = 0.0f;
  centreVertex[1] = 0.0f;
  centreVertex[2] = 0.5f;
  centreVertex[3] = 0.5f;

  // The centre is the blended one, to match the blended rim positions below; mixing moments would
  // distort the tyre at speed.
  const CCPoint c = getInterpolatedPosition();
  const b2Vec2 centre(c.x, c.y);
  for (std::size_t i = 0; i <= n; ++i) {
    // The last round, i = 16, uses spoke 0 again and closes the ring.
    const std::size_t k = i % n;
    const b2Vec2 d = directions[k];
    float* inner = fanBuffer->vertex(i + 1);
    inner[0] = d.x * hubRadius * s;
    inner[1] = d.y * hubRadius * s;
    inner[2] = 0.5f + 0.5f * hubFactor * d.y;
    inner[3] = 0.5f + 0.5f * hubFactor * d.x;
    // Fan and strip share these vertices exactly, so no gap opens between hub and tread.
    std::copy(inner, inner + 4, treadBuffer->vertex(2 * i));

    const b2Vec2 current = rimBodies[k]->GetPosition();
    // With alpha 0.25 the point lies a quarter of the way from the saved position to the current
    // one.
    const b2Vec2 p = interpolate ? rimPositions[k] + interpolationAlpha * (current - rimPositions[k]) : current;
    const float r = std::clamp((p - centre).Length(), 0.0f, radius);
    float* outer = treadBuffer->vertex(2 * i + 1);
    // Only the distance comes from the body; the direction stays the fixed spoke. The rim radius
    // is added because r ends at the body's centre: at rest 0.865 + 0.135 gives the full radius,
    // squashed to 0.5 it gives 0.635.
    outer[0] = d.x * (kRimShare * radius + r) * s;
    outer[1] = d.y * (kRimShare * radius + r) * s;
    outer[2] = 0.5f + 0.5f * d.y;
    outer[3] = 0.5f + 0.5f * d.x;
  }
}

void SoftTire::draw() {
  CCGLProgram* program = getShaderProgram();
  if (!drawEnabled || !program || !getTexture()) return;
  // A new GL context has lost the old buffer objects, so they are made again before anything is
  // uploaded.
  if (bufferGeneration_ != ccGLContextGeneration()) {
    fanBuffer->recreate();
    treadBuffer->recreate();
    bufferGeneration_ = ccGLContextGeneration();
    refreshColorUniform();  // a relinked program may place its uniforms anew
  }
  // Catches a program swapped without a call to refreshColorUniform().
  if (program != uniformProgram_) refreshColorUniform();

  ccGLEnable(CC_GL_ALL);
  ccGLBlendFunc(getBlendFunc().src, getBlendFunc().dst);
  program->use();
  program->setUniformsForBuiltins();
  ccGLBindTexture2D(getTexture()->getName());

  fillVertices();
  fanBuffer->upload();
  treadBuffer->upload();

  // The location is -1 when the program has no such uniform; the tyre is then drawn without a
  // tint. Setting it relies on program->use() above.
  if (colorUniform >= 0) {
    const std::array<float, 4> color = tint();
    program->setUniformLocationWith4f(colorUniform, color[0], color[1], color[2], color[3]);
  }
  fanBuffer->bind();
  glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(fanBuffer->vertexCount()));
  fanBuffer->unbind();
  treadBuffer->bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(treadBuffer->vertexCount()));
  treadBuffer->unbind();
  CC_INCREMENT_GL_DRAWS(2);
}
