/*
 * Simulates a row of small sprung wheels under a hovercraft and draws a skirt down to them. The
 * constructor works out the rest positions, makes a base body with one spring joint per wheel, and
 * sets up the buffer, texture and shader. draw() then takes the current wheel positions as the
 * hem, while the top edge stays a straight line. The chassis body lends its angle to the drawing;
 * build() makes no joint to it. releaseBody() forgets the bodies, after which draw() returns at
 * once.
 */
#include "vehicles/attachments/HoverCraftSkirt.h"

#include <b2compat/b2compat.h>

#include <algorithm>

#include "foundation/PhysicsObject.h"
#include "foundation/VertexBuffer.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "vehicles/attachments/StripVertices.h"
#include "world/CollisionBits.h"

using namespace cocos2d;

namespace {
constexpr float kBaseHalfHeight = 0.15f;
constexpr float kBaseInset = 1.3f;        // the base box is this much narrower on each side
constexpr float kTopEdgeOutset = 0.95f;   // the drawn top edge reaches this much past the base box
constexpr float kHemDrop = 0.2f;          // the hem hangs this far below the wheel centres
constexpr float kDensity = 0.15f;
const char* const kProgramKey = "hovercraft_skirt_shader";

// Both ends curl up and in, so the skirt meets the hull in a rounded line.
struct EndCorrection {
  int wheel;
  float dx;  // in wheel spacings
  float dy;  // in skirt heights
};
// With a wheel spacing of 1 and a height of 2, wheel 0 moves 0.8 inwards and 1.2 up, so it rests
// 0.8 below the origin instead of 2.
constexpr EndCorrection kCorrections[] = {
    {0, 0.8f, 0.6f}, {1, 0.1f, 0.32f}, {2, -0.2f, 0.125f}, {14, 0.15f, 0.25f}, {15, -0.2f, 0.5f}, {16, -0.8f, 0.9f},
};
}  // namespace

HoverCraftSkirt::HoverCraftSkirt(b2World* world, b2Body* chassisBody, float originX, float originY, float span,
                                 float height, uint16_t wheelMask, float wheelAngularDamping, Stage* stage,
                                 PhysicsObject* userData)
    : stage(stage), chassisBody(chassisBody), origin(originX, originY), height(height),
      halfSpan(span * 0.5f - kBaseInset) {
  CCSprite::init();
  restPoints = restLayout(originX, originY, span, height);
  // Without a world there is no base and no wheels; updateVertices() and draw() then return early.
  if (world) build(world, span, wheelMask, wheelAngularDamping, userData);

  vertexBuffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(vertexCount));
  attachments::describeStripVertex(*vertexBuffer);
  vertexBuffer->allocate();
  updateVertices();

  texture = attachments::loadRepeatingTexture("hovercraft_skirtpart");
  lookUpProgram();
}

HoverCraftSkirt::~HoverCraftSkirt() {
  // Balances the retain in loadRepeatingTexture(); the bodies are left to the world.
  if (texture) texture->release();
}

std::vector<CCPoint> HoverCraftSkirt::restLayout(float originX, float originY, float span, float height) {
  // Dividing by the count less one puts the first and last wheels exactly on the ends of the span,
  // before the corrections move them.
  const float s = span / static_cast<float>(kWheelCount - 1);
  std::vector<CCPoint> points;
  points.reserve(kWheelCount);
  for (int k = 0; k < kWheelCount; ++k)
    points.emplace_back(originX - span * 0.5f + static_cast<float>(k) * s, originY - height);
  // The wheel numbers index the points unchecked, so kWheelCount must stay above 16, the highest
  // one in the table.
  for (const EndCorrection& c : kCorrections) {
    points[static_cast<std::size_t>(c.wheel)].x += c.dx * s;
    points[static_cast<std::size_t>(c.wheel)].y += c.dy * height;
  }
  return points;
}

void HoverCraftSkirt::build(b2World* world, float span, uint16_t wheelMask, float wheelAngularDamping,
                            PhysicsObject* userData) {
  b2BodyDef baseDef;
  baseDef.type = b2_dynamicBody;
  baseDef.position = origin;
  baseDef.linearDamping = 0.0f;
  baseDef.angularDamping = 0.0f;
  ownBase_ = world->CreateBody(&baseDef);
  b2compat::setUserData(ownBase_, userData);
  b2PolygonShape box;
  // SetAsBox() takes half sizes: a span of 12 gives a half width of 4.7, the same value as
  // halfSpan.
  box.SetAsBox(span * 0.5f - kBaseInset, kBaseHalfHeight);
  b2FixtureDef baseFixture;
  baseFixture.shape = &box;
  baseFixture.density = kDensity;
  baseFixture.friction = 0.2f;
  baseFixture.restitution = 0.0f;
  // Only a carrier for the springs: it touches nothing.
  baseFixture.filter.categoryBits = 0;
  baseFixture.filter.maskBits = 0;
  ownBase_->CreateFixture(&baseFixture);
  // The base is also the sprite's body, so updateVertices() measures the hem from its position.
  body = ownBase_;

  for (int k = 0; k < wheelCount; ++k) {
    const CCPoint& at = restPoints[static_cast<std::size_t>(k)];
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(at.x, at.y);
    // Bullet bodies get continuous collision against moving bodies too, so a small, fast wheel
    // does not pass through them between steps.
    def.bullet = true;
    def.angularDamping = wheelAngularDamping;
    b2Body* wheel = world->CreateBody(&def);
    b2compat::setUserData(wheel, userData);
    b2CircleShape circle;
    circle.m_radius = kWheelRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kDensity;
    fixture.friction = 1.0f;
    fixture.restitution = 0.1f;
    fixture.filter.categoryBits = collision::kCar;
    // The caller decides what the wheels touch; their own category is that of a car.
    fixture.filter.maskBits = wheelMask;
    wheel->CreateFixture(&fixture);
    wheels.push_back(wheel);

    // The end wheel slides sideways: it closes the skirt against the hull.
    const b2Vec2 axis = k == wheelCount - 1 ? b2Vec2(1.0f, 0.0f) : b2Vec2(0.0f, 1.0f);
    b2compat::WheelJointDef spring;
    // The joint is anchored at the wheel's centre where it stands now, which makes the rest layout
    // the position the spring pulls back to. The wheel can travel along the axis and spin, but is
    // held across it.
    spring.Initialize(ownBase_, wheel, wheel->GetPosition(), axis);
    spring.enableMotor = false;
    spring.frequencyHz = kSpringHz;
    spring.dampingRatio = kSpringDamping;
    b2compat::createWheelJoint(world, spring);
  }
}

void HoverCraftSkirt::lookUpProgram() {
  program = CCShaderCache::sharedShaderCache()->programForKey(kProgramKey);
  if (!program) {
    CCLog("HoverCraftSkirt: shader program %s is not registered", kProgramKey);
    paramLocation = -1;
    return;
  }
  // Stays negative if the program lacks the uniform, and draw() then does not set it.
  paramLocation = program->getUniformLocationForName("u_param");
  setShaderProgram(program);
}

bool HoverCraftSkirt::readsBody(const b2Body* candidate) const {
  if (!candidate) return false;
  // The chassis counts as well, because updateVertices() reads its angle.
  return candidate == body || candidate == ownBase_ || candidate == chassisBody ||
         std::find(wheels.begin(), wheels.end(), candidate) != wheels.end();
}

void HoverCraftSkirt::releaseBody() {
  // Clears the pointers and destroys nothing. The null body and the empty wheel list are what the
  // later guards test for.
  PhysicsSprite::releaseBody();
  ownBase_ = nullptr;
  chassisBody = nullptr;
  wheels.clear();
}

float HoverCraftSkirt::mudParam() const { return attachments::mudTint(stage, mudTravel, kMudCap); }

void HoverCraftSkirt::updateVertices() {
  if (!vertexBuffer || !body || wheels.size() != static_cast<std::size_t>(wheelCount)) return;
  // For a span of 12 this is 4.7 + 0.95 = 5.65, so the top edge runs from -5.65 to 5.65 and ends
  // 0.35 short of the span on each side.
  const float h = halfSpan + kTopEdgeOutset;
  const float step = 2.0f * h / static_cast<float>(wheelCount - 1);
  const b2Vec2 base = body->GetPosition();
  // The hem is turned back by the chassis angle, not the base's own, so it lines up with the hull
  // even when the two differ. The base's angle serves when there is no chassis.
  const b2Rot unturn(chassisBody ? -chassisBody->GetAngle() : -body->GetAngle());
  for (int i = 0; i < wheelCount; ++i) {
    float* top = vertexBuffer->vertex(static_cast<std::size_t>(2 * i));
    // Top points are evenly spaced whatever the wheels do: the first lies at -h, the last at +h,
    // both at the height of the base's centre.
    top[0] = static_cast<float>(i) * step - h;
    top[1] = 0.0f;
    const b2Vec2 hem = b2Mul(unturn, wheels[static_cast<std::size_t>(i)]->GetPosition() - base);
    float* bottom = vertexBuffer->vertex(static_cast<std::size_t>(2 * i + 1));
    bottom[0] = hem.x;
    // Lowers the hem below the wheel centre along the drawing's own vertical, after the turn, so
    // the drop tilts with the craft.
    bottom[1] = hem.y - kHemDrop;
  }
  // Runs once x and y of every column are written, and before the upload.
  attachments::finishClothColumns(*vertexBuffer, wheelCount);
  vertexBuffer->upload();
}

void HoverCraftSkirt::draw() {
  if (!body || !program || !texture || !vertexBuffer) return;
  // Checked before the buffer is filled or bound, since a rebuilt context no longer has the old GL
  // objects.
  if (context_.stale()) {
    context_.renew({vertexBuffer.get()});
    lookUpProgram();
  }
  ccGLEnable(CC_GL_ALL);
  program->use();
  program->setUniformForModelViewProjectionMatrix();
  if (paramLocation >= 0) program->setUniformLocationWith1f(paramLocation, mudParam());
  // Refilled on each draw, so the skirt shows the wheels where they are now.
  updateVertices();
  ccGLBindTexture2D(texture->getName());
  vertexBuffer->bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
  vertexBuffer->unbind();
  CC_INCREMENT_GL_DRAWS(1);
}
