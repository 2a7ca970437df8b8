// Log rows: the settings (a text that does not parse makes no row), the log
// count with its growth, cap and the log width below one, the wave of the
// posts, their bodies, and one clunk per log in each reset window.
#include <gtest/gtest.h>

#include <cmath>

#include "factory_support.h"
#include "objects/LogObstacle.h"

using namespace cocos2d;
using factory_test::FactoryWorld;

namespace {

// The reader hands back an optional. An empty text gives the defaults, while a text that fails to
// parse, or whose top level is an array or a bare number, gives no value at all. Inside a good
// object each bad key is judged alone.
TEST(LogSettings, AnEmptyTextIsTheDefaultsAndABrokenOneIsNothing) {
  const auto defaults = LogObstacle::readSettings("");
  ASSERT_TRUE(defaults.has_value());
  EXPECT_FLOAT_EQ(defaults->length, 40.0f);
  EXPECT_FLOAT_EQ(defaults->height, 1.5f);
  EXPECT_FLOAT_EQ(defaults->logWidth, 1.0f);
  EXPECT_FLOAT_EQ(defaults->amplitude, 0.1f);
  EXPECT_FLOAT_EQ(defaults->restitution, 0.1f);
  EXPECT_FLOAT_EQ(defaults->density, 0.4f);
  for (const char* broken : {"{", "not json", "[1]", "3"}) EXPECT_FALSE(LogObstacle::readSettings(broken)) << broken;
  // One text mixes good and bad keys. "high" is not a number and -2 is no density, so height and
  // density keep 1.5 and 0.4, while length, log width and amplitude take 20, 2.7 and 0.3. The
  // amplitude is read from the key baseDifficulty.
  const auto read = LogObstacle::readSettings(
      "{\"obstacleWidth\":20,\"obstacleHeight\":\"high\",\"logWidth\":2.7,\"baseDifficulty\":0.3,\"density\":-2}");
  ASSERT_TRUE(read.has_value());
  EXPECT_FLOAT_EQ(read->length, 20.0f);
  EXPECT_FLOAT_EQ(read->height, 1.5f);
  EXPECT_FLOAT_EQ(read->logWidth, 2.7f);
  EXPECT_FLOAT_EQ(read->amplitude, 0.3f);
  EXPECT_FLOAT_EQ(read->density, 0.4f);
}

// The count drops any remainder: a length of 41.9 at width 2 gives 20 logs, and 3 at width 5 gives
// none. A negative length gives 0 instead of a negative count.
TEST(LogCount, WholeLogsOfTheTruncatedLengthAndNoneBelowWidthOne) {
  struct Case {
    float length;
    int width, logs;
  } cases[] = {
      {40.1f, 1, 40}, {40.0f, 1, 40}, {80.0f, 1, 80}, {41.9f, 2, 20}, {3.0f, 5, 0},
      // A log width below one truncates to 0: no logs, and no division by it.
      {40.1f, 0, 0}, {40.1f, -3, 0}, {-5.0f, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogObstacle::logCount(c.length, c.width), c.logs) << c.length << " / " << c.width;
}

class LogObstacleTest : public FactoryWorld {
 protected:
  // The first section: wave step 0.02, length growth 0.1.
  LogObstacle* make(const std::string& params, float x = 20.0f, float y = 2.0f, float n = 1.0f) {
    // The factor n scales the wave step and the growth together, so n = 500 gives a step of 10 and
    // a growth of 50.
    return keep(LogObstacle::createFromJson(physics.get(), nullptr, 0.02f * n, 0.1f * n, x, y, params));
  }
  // The total is cumulative, so a hit that stays silent shows as an unchanged number.
  int clunks() const { return static_cast<int>(plays("audio/log-hit.ogg").size()); }
};

TEST_F(LogObstacleTest, TheFirstSectionsDefaultRowHasFortyLogsAlongItsWave) {
  LogObstacle* row = make("");
  ASSERT_NE(row, nullptr);
  // The growth is added to the length: 40 + 0.1 = 40.1, which still holds 40 logs of width 1.
  EXPECT_FLOAT_EQ(row->getRowLength(), 40.1f);
  const auto& logs = row->getLogs();
  ASSERT_EQ(logs.size(), 40u);
  // The first log sits half the default height of 1.5 above the row's y.
  float up = 0.75f;
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const b2Vec2 p = logs[i]->logBody->GetPosition();
    EXPECT_NEAR(p.x, 20.0f + static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR(p.y, 2.0f + up, 1e-3f) << i;
    const float a = static_cast<float>(i) * 0.02f;
    // The rise is added after the checks, so log i stands on the sum of the terms 0 to i - 1. Term
    // 0 is 0.1 * (1 + 0 + 0), which is 0.1.
    up += 0.1f * (std::cos(a) + std::sin(a) + std::sin(static_cast<float>(i) * 0.1f));
  }
  // The second log sits one amplitude above the first.
  EXPECT_NEAR(logs[1]->logBody->GetPosition().y - logs[0]->logBody->GetPosition().y, 0.1f, 1e-5f);
}

TEST_F(LogObstacleTest, EachPostIsAStandTopppedByARoundLogThatAlwaysGrips) {
  // The text asks for a friction of 0.01, yet both fixtures must show 1. Restitution and density
  // do follow the text.
  LogObstacle* row = make("{\"obstacleWidth\":3,\"restitution\":0.3,\"density\":0.7,\"friction\":0.01}");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->getLogs().size(), 3u);
  const LogObstacle::Log* log = row->getLogs()[0];
  EXPECT_EQ(log->logBody->GetType(), b2_staticBody);
  EXPECT_EQ(log->standBody->GetType(), b2_staticBody);
  // The stand's centre lies 15 below the log's and its half height is 15, so its top edge runs
  // through the centre of the log and leaves the upper half of the circle exposed.
  EXPECT_NEAR(log->standBody->GetPosition().y, log->logBody->GetPosition().y - 15.0f, 1e-4f);
  ASSERT_EQ(log->logFixture->GetType(), b2Shape::e_circle);
  EXPECT_NEAR(log->logFixture->GetShape()->m_radius, 0.5f, 1e-6f);
  const auto* stand = static_cast<const b2PolygonShape*>(log->standFixture->GetShape());
  EXPECT_NEAR(stand->m_vertices[2].x, 0.5f, 1e-5f);
  EXPECT_NEAR(stand->m_vertices[2].y, 15.0f, 1e-5f);
  for (b2Fixture* f : {log->logFixture, log->standFixture}) {
    EXPECT_FLOAT_EQ(f->GetFriction(), 1.0f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.7f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 64);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x3048);
    // The fixture's record must match the body's, since a car contact finds its way back to this
    // row through it.
    EXPECT_EQ(fixtureRecord(f), &row->getIdentity());
    EXPECT_EQ(bodyRecord(f->GetBody()), &row->getIdentity());
  }
  EXPECT_EQ(row->getIdentity().getType(), 64);
  EXPECT_EQ(row->getIdentity().getSubtype(), 11);
  EXPECT_EQ(log->standSprite->getZOrder(), -2);
  EXPECT_EQ(log->logSprite->getZOrder(), -1);
}

TEST_F(LogObstacleTest, WidthAndLengthRules) {
  // A width of 1.5 truncates to 1 and sets both the count and the spacing. With n = 500 the growth
  // is 50, so a length of 40 becomes 90 and is cut to 80.
  struct Case {
    const char* params;
    float n;
    std::size_t logs;
    float spacing;
  } cases[] = {
      {"{\"logWidth\":1.5}", 1.0f, 40u, 1.0f},      // used as 1
      {"{\"logWidth\":2}", 1.0f, 20u, 2.0f},
      {"{\"logWidth\":0.5}", 1.0f, 0u, 0.0f},       // below one: an empty row
      {"{\"obstacleWidth\":100}", 1.0f, 80u, 1.0f},  // capped at 80
      {"{\"obstacleWidth\":40}", 500.0f, 80u, 1.0f},  // grown past the cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    LogObstacle* row = make(c.params, 0.0f, 0.0f, c.n);
    // Even a row without logs is a real object; null is kept for a text that does not parse.
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getLogs().size(), c.logs);
    if (c.logs > 1) {
      EXPECT_NEAR(row->getLogs()[1]->logBody->GetPosition().x - row->getLogs()[0]->logBody->GetPosition().x,
                  c.spacing, 1e-5f);
    }
    // Each row goes before the next is made, so the final count of 0 shows that none left a body
    // behind.
    drop(row);
  }
  EXPECT_EQ(bodies(), 0);
}

TEST_F(LogObstacleTest, ATextThatDoesNotParseMakesNoRow) {
  EXPECT_EQ(LogObstacle::createFromJson(physics.get(), nullptr, 0.02f, 0.1f, 0.0f, 0.0f, "{\"logWidth\":"), nullptr);
  EXPECT_EQ(bodies(), 0);
  EXPECT_NE(make(""), nullptr);
}

TEST_F(LogObstacleTest, ALogClunksOncePerWindowAndStandsNever) {
  LogObstacle* row = make("{\"obstacleWidth\":3}");
  ASSERT_NE(row, nullptr);
  const auto& logs = row->getLogs();
  // The stand belongs to the same post and carries the same record, so the row has to tell the two
  // apart by the fixture it is given.
  row->onLogHit(logs[0]->standFixture);
  EXPECT_EQ(clunks(), 0);
  row->onLogHit(logs[0]->logFixture);
  row->onLogHit(logs[0]->logFixture);
  EXPECT_EQ(clunks(), 1);
  // The block is kept per log: the second log sounds although the first is still quiet.
  row->onLogHit(logs[1]->logFixture);
  EXPECT_EQ(clunks(), 2);
  frames(row, 0.5, 4);  // exactly 2 s: the window is still open
  row->onLogHit(logs[0]->logFixture);
  EXPECT_EQ(clunks(), 2);
  frames(row, 0.5, 1);  // past 2 s: every log may sound again
  row->onLogHit(logs[0]->logFixture);
  EXPECT_EQ(clunks(), 3);
  for (const auto& call : plays("audio/log-hit.ogg")) {
    EXPECT_FLOAT_EQ(call.volume, 1.0f);
    EXPECT_FALSE(call.loop);
    // Rounding to tenths lets rates around 0.8 and 1.2 pass without failing on the last digit of a
    // float.
    const int tenth = static_cast<int>(std::lround(call.rate * 10.0f));
    EXPECT_GE(tenth, 8);
    EXPECT_LE(tenth, 12);
  }
}

TEST_F(LogObstacleTest, SilentWithSoundOffYetTheLogIsQuietUntilTheReset) {
  soundEnabled = false;
  LogObstacle* row = make("{\"obstacleWidth\":2}");
  ASSERT_NE(row, nullptr);
  row->onLogHit(row->getLogs()[0]->logFixture);
  // The hit flag is set whether or not a sound is played, so switching sound off does not change
  // the row's state.
  EXPECT_TRUE(row->getLogs()[0]->hit);
  EXPECT_EQ(clunks(), 0);
}

TEST_F(LogObstacleTest, RemovingTheRowTakesItsPosts) {
  LogObstacle* row = make("{\"obstacleWidth\":5}");
  ASSERT_NE(row, nullptr);
  // Five logs make ten bodies, because each post has one for the log and one for the stand.
  EXPECT_EQ(bodies(), 10);
  drop(row);
  EXPECT_EQ(bodies(), 0);
}

}  // namespace
