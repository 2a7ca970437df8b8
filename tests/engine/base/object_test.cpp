/*
 * Checks reference counting and autorelease pools, then array ownership, affine transforms, UTF-8
 * conversion and log capture. The lifetime tests hand each probe a pointer to a local counter,
 * which its destructor raises, so a death is read from the counter and never from a dead object.
 * They also compare the global live-object count with a value taken earlier in the same test,
 * because pools are counted objects themselves. The log tests share one global sink, so they clear
 * it before the strings it writes to go out of scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "platform/DebugOutput.h"

using namespace cocos2d;

namespace {

// The counter is borrowed and must outlive the probe, so tests declare it before creating one.
class Probe : public CCObject {
 public:
  explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
  ~Probe() override { ++*m_destroyed; }

 private:
  int* m_destroyed;
};

// Autoreleases a new probe when it dies, as a node does that builds its
// child list while being destroyed.
class ChainProbe : public CCObject {
 public:
  explicit ChainProbe(int* destroyed) : m_destroyed(destroyed) {}
  ~ChainProbe() override {
    ++*m_destroyed;
    (new Probe(m_destroyed))->autorelease();
  }

 private:
  int* m_destroyed;
};

// Pops the pool while it dies, as a run world does to drain the nodes it
// released before it deletes their bodies' world.
class PoppingProbe : public CCObject {
 public:
  explicit PoppingProbe(int* destroyed) : m_destroyed(destroyed) {}
  ~PoppingProbe() override {
    ++*m_destroyed;
    (new Probe(m_destroyed))->autorelease();
    // This pop runs inside the outer pop that is destroying this object. The probe autoreleased
    // just above has to be drained here without the pool being removed under the outer call.
    CCPoolManager::sharedPoolManager()->pop();
  }

 private:
  int* m_destroyed;
};

}  // namespace

// The inner pop only drains: the pushed pool is removed once, by the pop
// that was draining it, and the pool below stays.
TEST(ObjectLifetime, APopFromAnObjectDyingInAPushedPoolDrainsWithoutRemovingIt) {
  int destroyed = 0;
  CCPoolManager* manager = CCPoolManager::sharedPoolManager();
  CCAutoreleasePool* bottom = manager->getCurReleasePool();
  manager->push();
  // Taken after the push, so the pushed pool is included. With N objects here, both probes come
  // and go and the pool itself goes, which leaves N - 1.
  const long before = CCObject::liveObjectCount();
  (new PoppingProbe(&destroyed))->autorelease();
  manager->pop();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(manager->getCurReleasePool(), bottom);
  EXPECT_EQ(CCObject::liveObjectCount(), before - 1) << "the pushed pool is gone and nothing is left";
}

TEST(ObjectLifetime, APoppedPoolAlsoReleasesWhatItsObjectsAutoreleaseWhileDying) {
  int destroyed = 0;
  CCPoolManager* manager = CCPoolManager::sharedPoolManager();
  manager->push();
  const long before = CCObject::liveObjectCount();
  (new ChainProbe(&destroyed))->autorelease();
  // Destroying the ChainProbe makes the count 1 and adds a Probe to the pool in mid-drain. A pop
  // that released only the objects present at its start would miss that one and leave the count at
  // 1.
  manager->pop();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(CCObject::liveObjectCount(), before - 1) << "the pushed pool is gone and nothing is left";
}

TEST(ObjectLifetime, AutoreleaseHoldsUntilPoolDrains) {
  int destroyed = 0;
  CCPoolManager::sharedPoolManager();  // its own pool counts as a live object
  const long before = CCObject::liveObjectCount();
  auto* probe = new Probe(&destroyed);
  probe->autorelease();
  probe->retain();
  EXPECT_EQ(probe->retainCount(), 2u);
  // Nothing was pushed here, so this pop drains the pool and keeps it. It gives back the one
  // reference that autorelease owed: 2 becomes 1, and the explicit release below ends the probe.
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(probe->retainCount(), 1u);
  probe->release();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(CCObject::liveObjectCount(), before);
}

TEST(ObjectLifetime, PopMidFrameKeepsPoolUsable) {
  int destroyed = 0;
  (new Probe(&destroyed))->autorelease();
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(destroyed, 1);
  // The pool still takes objects after a drain.
  (new Probe(&destroyed))->autorelease();
  // A size of 1, not 2, shows that the first drain also emptied the pool's list.
  EXPECT_EQ(CCPoolManager::sharedPoolManager()->getCurReleasePool()->size(), 1u);
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(destroyed, 2);
}

TEST(ObjectLifetime, ArrayRetainsAndReleases) {
  int destroyed = 0;
  CCArray* array = new CCArray();
  auto* a = new Probe(&destroyed);
  array->addObject(a);
  // Gives up the creating reference, so the array holds the only one and removeObject destroys the
  // probe.
  a->release();
  EXPECT_EQ(array->count(), 1u);
  EXPECT_EQ(destroyed, 0);
  array->removeObject(a);
  EXPECT_EQ(destroyed, 1);
  array->release();
}

TEST(Geometry, AffineConcatAppliesFirstThenSecond) {
  const CCAffineTransform translate = CCAffineTransformMake(1, 0, 0, 1, 10, 0);
  const CCAffineTransform scale = CCAffineTransformMake(2, 0, 0, 2, 0, 0);
  // The translation takes (1, 1) to (11, 1), and the scale takes that to (22, 2). The opposite
  // order would give (12, 2).
  const CCPoint p = CCPointApplyAffineTransform(CCPoint(1, 1), CCAffineTransformConcat(translate, scale));
  EXPECT_FLOAT_EQ(p.x, 22.0f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  const CCAffineTransform inverse = CCAffineTransformInvert(CCAffineTransformConcat(translate, scale));
  const CCPoint back = CCPointApplyAffineTransform(p, inverse);
  EXPECT_NEAR(back.x, 1.0f, 1e-5f);
  EXPECT_NEAR(back.y, 1.0f, 1e-5f);
}

TEST(Geometry, RectApplyTransformGivesBoundingBox) {
  const CCAffineTransform rot = CCAffineTransformRotate(CCAffineTransformIdentity, 3.14159265f / 2);
  // A quarter turn maps (x, y) to (-y, x), so the corner (10, 20) lands on (-20, 10). The box then
  // spans x from -20 to 0 and y from 0 to 10, swapping width and height.
  const CCRect r = CCRectApplyAffineTransform(CCRect(0, 0, 10, 20), rot);
  EXPECT_NEAR(r.origin.x, -20.0f, 1e-4f);
  EXPECT_NEAR(r.size.width, 20.0f, 1e-4f);
  EXPECT_NEAR(r.size.height, 10.0f, 1e-4f);
}

TEST(Common, UnicodeToUtf8HandlesSurrogatesAndInvalidUnits) {
  EXPECT_EQ(CCUnicodeToUtf8(std::u16string(u"A\u00e9\u4e2d")), "A\xc3\xa9\xe4\xb8\xad");
  // In UTF-16 this character is two units, which must be joined into one four-byte sequence.
  EXPECT_EQ(CCUnicodeToUtf8(std::u16string(u"\U0001F600")), "\xf0\x9f\x98\x80");
  // A high surrogate with no low one after it becomes U+FFFD, and the x that follows is kept, not
  // swallowed as the missing half.
  const char16_t lone[] = {0xD800, 'x', 0};
  EXPECT_EQ(CCUnicodeToUtf8(std::u16string(lone)), "\xef\xbf\xbdx");
}

TEST(Common, LogSinkCapturesFormattedLines) {
  std::string captured;
  CCLogSetSink([&](const std::string& line) { captured = line; });
  CCLog("value %d of %s", 7, "ten");
  CCLogSetSink(nullptr);
  EXPECT_EQ(captured, "value 7 of ten");
}

// Each level writes the lines at it and above it: warnings and errors by
// default, debug lines only when asked for.
TEST(Common, LogLevelDecidesWhichLinesAreWritten) {
  struct Case {
    platform::LogLevel level;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {platform::LogLevel::error, {"error 1"}},
      {platform::LogLevel::warning, {"error 1", "warning 2"}},
      {platform::LogLevel::debug, {"error 1", "warning 2", "debug 3"}},
  };
  for (const Case& c : cases) {
    platform::ScopedLogLevel level(c.level);
    std::vector<std::string> lines;
    CCLogSetSink([&](const std::string& line) { lines.push_back(line); });
    CCLogError("error %d", 1);
    CCLog("warning %d", 2);
    CCLogDebug("debug %d", 3);
    CCLogSetSink(nullptr);
    EXPECT_EQ(lines, c.written) << static_cast<int>(c.level);
  }
}
