/*
 * Lays a row of static round logs on stands along an uneven line and sounds a knock when one is
 * hit. Settings text is turned into numbers first; the row is then made from left to right, as
 * many logs as fit the length. A hit marks its log so that further touches stay silent until the
 * frame update clears the marks of the whole row together. Bodies and fixtures carry the row's
 * identity record, so they must go before the row does.
 */
#include "objects/LogObstacle.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "foundation/PhysicsWorld.h"
#include "objects/SceneObjectSupport.h"
#include "world/CollisionBits.h"
#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;

namespace {
constexpr const char* kLogSound = "audio/log-hit.ogg";
// Whatever the object says, the posts grip.
constexpr float kGrip = 1.0f;
}  // namespace

std::optional<LogObstacle::Settings> LogObstacle::readSettings(const std::string& text) {
  const std::optional<Json::Value> root = scene_objects::readSettings(text);
  if (!root) return std::nullopt;
  Settings s;
  const Json::Value& j = *root;
  if (j.isMember("obstacleWidth")) s.length = scene_json::number(j["obstacleWidth"], s.length);
  if (j.isMember("obstacleHeight")) s.height = scene_json::number(j["obstacleHeight"], s.height);
  if (j.isMember("logWidth")) s.logWidth = scene_json::number(j["logWidth"], s.logWidth);
  if (j.isMember("baseDifficulty")) s.amplitude = scene_json::number(j["baseDifficulty"], s.amplitude);
  // Negative restitution reads as none, a negative density as the default.
  if (j.isMember("restitution")) s.restitution = std::max(0.0f, scene_json::number(j["restitution"], s.restitution));
  if (j.isMember("density")) {
    const float density = scene_json::number(j["density"], s.density);
    if (density >= 0.0f) s.density = density;
  }
  return s;
}

int LogObstacle::logCount(float length, int width) {
  // A log narrower than one unit is no log: the row stays empty rather than
  // dividing by zero.
  if (width < 1 || !(length > 0.0f)) return 0;
  // The fraction is dropped before dividing: a length of 17.9 with logs 4 wide gives 17 / 4 = 4
  // logs.
  return static_cast<int>(std::trunc(length)) / width;
}

LogObstacle* LogObstacle::createFromJson(PhysicsWorld* physicsWorld, WorldHost* layer, float waveStep,
                                         float lengthGrowth, float x, float y, std::string params) {
  const std::optional<Settings> s = readSettings(params);
  if (!s) {
    CCLog("LogObstacle: settings do not parse; no obstacle");
    return nullptr;
  }
  // The cast cuts the fraction off the log width: 3.7 becomes 3, and 0.6 becomes 0, which yields
  // an empty row.
  return create(physicsWorld, layer, s->length, s->height, static_cast<int>(s->logWidth), s->amplitude, kGrip,
                s->restitution, s->density, waveStep, lengthGrowth, x, y);
}

LogObstacle* LogObstacle::create(PhysicsWorld* physicsWorld, WorldHost* layer, float rowLength, float rowHeight,
                                 int logWidth, float amplitude, float friction, float restitution, float density,
                                 float waveStep, float lengthGrowth, float x, float y) {
  if (!physicsWorld || !physicsWorld->world) return nullptr;
  auto* row = new LogObstacle();
  row->init();
  row->identity.setSubtype(kSubtype);
  row->autorelease();
  row->world = physicsWorld->world;
  row->layer = layer;
  row->waveStep = waveStep;
  row->amplitude = amplitude;
  // Growth is added before the cap, so no growth can push a row past the maximum. The log count
  // below uses this length, not the one passed in.
  row->rowLength = std::min(rowLength + lengthGrowth, kMaxLength);
  row->rowHeight = rowHeight;
  row->logWidth = logWidth;
  row->friction = friction;
  row->restitution = restitution;
  row->density = density;
  row->hitResetTimer = 0.0f;

  const int count = logCount(row->rowLength, logWidth);
  const float w = static_cast<float>(logWidth);
  float along = 0.0f;
  float up = rowHeight / 2.0f;
  for (int i = 0; i < count; ++i) {
    row->friction = kGrip;
    // x is the first log's centre, not the row's left edge, so the row starts half a log before
    // it.
    row->addLog(w, x + along, y + up);
    along += w;
    const float angle = static_cast<float>(i) * waveStep;
    // The wave adds to the height reached so far instead of setting it. After the first log the
    // bracket is 1 + 0 + 0, so with an amplitude of 0.5 the second log is 0.5 higher, whatever the
    // wave step.
    up += amplitude * (std::cos(angle) + std::sin(angle) + std::sin(static_cast<float>(i) * amplitude));
  }
  if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect(kLogSound);
  return row;
}

void LogObstacle::addLog(float w, float x, float y) {
  // One definition serves both the stand and the log; only its shape is swapped, as each
  // CreateFixture() makes its own copy.
  b2FixtureDef fixture;
  fixture.friction = kGrip;
  fixture.restitution = restitution;
  fixture.density = density;
  fixture.isSensor = false;
  fixture.filter.categoryBits = collision::kGround;
  fixture.filter.maskBits = collision::kCar | collision::kGround | collision::kProp | collision::kObstacle;
  fixture.filter.groupIndex = 0;
  b2compat::setUserData(fixture, identity.record());

  auto* log = new Log();
  b2BodyDef def;
  def.type = b2_staticBody;
  // Lowered by half its height, so the stand's top edge is level with the log's centre and the
  // upper half of the log stands clear.
  def.position.Set(x, y - kStandHeight / 2.0f);
  log->standBody = world->CreateBody(&def);
  b2compat::setUserData(log->standBody, identity.record());
  b2PolygonShape box;
  box.SetAsBox(w / 2.0f, kStandHeight / 2.0f);
  fixture.shape = &box;
  log->standFixture = log->standBody->CreateFixture(&fixture);

  def.position.Set(x, y);
  log->logBody = world->CreateBody(&def);
  b2compat::setUserData(log->logBody, identity.record());
  b2CircleShape round;
  // The radius is half the spacing, so neighbours at the same height just touch.
  round.m_radius = w / 2.0f;
  fixture.shape = &round;
  log->logFixture = log->logBody->CreateFixture(&fixture);

  log->standSprite = new PhysicsSprite();
  log->standSprite->initWithFile("log-stand", log->standBody, w, kStandHeight);
  // Drawn behind the log, whose lower half overlaps the stand.
  addChild(log->standSprite, -2);
  log->logSprite = new PhysicsSprite();
  log->logSprite->initWithFile("log", log->logBody, w, w);
  addChild(log->logSprite, -1);
  logs.push_back(log);
}

void LogObstacle::onLogHit(b2Fixture* fixture) {
  // The pitch is drawn even for a touch that does not count.
  const float pitch = 0.8f + 0.1f * static_cast<float>(gameRand() % 5);
  // Only the round fixture is matched, so touching a stand makes no sound; nor does a log already
  // marked.
  auto it = std::find_if(logs.begin(), logs.end(),
                         [fixture](const Log* l) { return l->logFixture == fixture && !l->hit; });
  if (it == logs.end()) return;
  (*it)->hit = true;
  // The mark is set before this test, so the hit state is the same with sound on or off.
  if (!soundEnabled) return;
  voices.play(kLogSound, pitch);
}

void LogObstacle::preFrameUpdate(double dt) {
  CCNode::preFrameUpdate(dt);
  // One timer serves the whole row and runs whether or not anything was hit. A mark therefore
  // lasts until the next clearing, not for a full period after its own hit.
  hitResetTimer += static_cast<float>(dt);
  if (hitResetTimer <= kHitReset) return;
  for (Log* log : logs) log->hit = false;
  hitResetTimer = 0.0f;
}

LogObstacle::~LogObstacle() {
  // Asked once, before any cleaning up, so pictures and bodies are treated alike throughout.
  const bool alive = scene_objects::worldAlive(world);
  for (Log* log : logs) {
    for (PhysicsSprite* sprite : {log->logSprite, log->standSprite}) {
      if (!sprite) continue;
      // A picture may release its body only while that body exists; after the world has gone the
      // pointer is just dropped.
      if (alive)
        sprite->releaseBody();
      else
        sprite->body = nullptr;
    }
    // The bodies go after their pictures have let go, so no picture is left holding a destroyed
    // body.
    if (alive) {
      if (log->logBody) world->DestroyBody(log->logBody);
      if (log->standBody) world->DestroyBody(log->standBody);
    }
    // The records are plain heap objects owned by the row, not by the node tree.
    delete log;
  }
  logs.clear();
}
