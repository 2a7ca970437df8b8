// The snowmobile drawn: the ski picture spanning its two wheels, the band
// wrapping the five tyres in track order on a carrier that draws nothing of
// its own, the depths, and the band's scroll and mud.
#include <cmath>

#include "foundation/PhysicsSprite.h"
#include "sprite_layer_fixture.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicles/attachments/MultibodyPhysicsSprite.h"
#include "vehicles/bikes/PlayerCarSnowMobile.h"

namespace {

class SnowmobileSpritesTest : public vehicle_test::SpriteLayerFixture {
 protected:
  PlayerCarSnowMobile& snow() { return build<PlayerCarSnowMobile>(PlayerCarSnowMobile::kIndex); }
};

TEST_F(SnowmobileSpritesTest, TheSkiSpansItsWheelsTurnedAlongThem) {
  PlayerCarSnowMobile& c = snow();
  MultibodyPhysicsSprite* ski = c.skiSprite;
  ASSERT_NE(ski, nullptr);
  ASSERT_EQ(ski->bodies.size(), 2u);
  EXPECT_EQ(ski->bodies[0].body, c.skiWheels[0]) << "the rear ski wheel first";
  EXPECT_EQ(ski->bodies[1].body, c.skiWheels[1]);
  EXPECT_FLOAT_EQ(ski->bodies[1].weight, 1.0f);
  EXPECT_FLOAT_EQ(ski->spanOffset.x, 0.1f);
  EXPECT_FLOAT_EQ(ski->spanOffset.y, -0.19f);
  EXPECT_NEAR(std::fabs(ski->getContentSize().width * ski->getScaleX()), 1.8618182f, 1e-4f);
  EXPECT_NEAR(std::fabs(ski->getContentSize().height * ski->getScaleY()), 0.9309091f, 1e-4f);
  // Lift the front ski wheel: the picture turns nose up along the line.
  c.skiWheels[1]->SetTransform(c.skiWheels[1]->GetPosition() + b2Vec2(0.0f, 0.5f), 0.0f);
  b2Vec2 centre;
  float angle = 0.0f;
  ski->getSpanFrame(centre, angle);
  const b2Vec2 p0 = c.skiWheels[0]->GetPosition();
  const b2Vec2 p1 = c.skiWheels[1]->GetPosition();
  EXPECT_NEAR((centre - 0.5f * (p0 + p1)).Length(), 0.0f, 1e-5f);
  EXPECT_NEAR(angle, std::atan2(p1.y - p0.y, p1.x - p0.x), 1e-5f);
  EXPECT_GT(angle, 0.0f);
  EXPECT_EQ(ski->getZOrder(), 1);
}

TEST_F(SnowmobileSpritesTest, TheBandWrapsTheFiveTyresOnACarrierThatDrawsNothing) {
  PlayerCarSnowMobile& c = snow();
  ASSERT_NE(c.chainTrack, nullptr);
  ASSERT_EQ(c.chainTrack->linkCount, 5);
  for (std::size_t i = 0; i < 5; ++i) {
    PhysicsSprite* tyre = c.trackWheels[i]->sprite;
    EXPECT_EQ(c.chainTrack->links[i], tyre) << i;
    EXPECT_EQ(tyre->body, c.trackWheels[i]->body);
    EXPECT_NEAR(std::fabs(tyre->getContentSize().width * tyre->getScaleX()), 0.5474f, 1e-4f);
    EXPECT_EQ(tyre->getZOrder(), 1);
    EXPECT_LT(at(tyre), at(c.carrierSprite)) << "tyres under the band";
  }
  EXPECT_EQ(c.chainTrack->referenceNode, c.chassisSprite);
  EXPECT_EQ(c.chainTrack->getParent(), c.carrierSprite);
  EXPECT_EQ(c.chainTrack->getZOrder(), 2);
  EXPECT_FLOAT_EQ(c.chainTrack->thickness, 10.0f);
  EXPECT_FLOAT_EQ(c.chainTrack->innerOffset, 10.0f);
  EXPECT_FALSE(c.carrierSprite->drawEnabled);
  EXPECT_TRUE(c.chassisSprite->drawEnabled);
  EXPECT_EQ(c.carrierSprite->body, c.chassisBody);
  // Band, then ski, then body, all at depth 1.
  EXPECT_LT(at(c.carrierSprite), at(c.skiSprite));
  EXPECT_LT(at(c.skiSprite), at(c.chassisSprite));
  EXPECT_EQ(c.chassisSprite->getZOrder(), 1);
}

TEST_F(SnowmobileSpritesTest, TheBandScrollsWithTheTrackWrapsAndGathersMud) {
  PlayerCarSnowMobile& c = snow();
  ChainTrack* band = c.chainTrack;
  c.trackWheels[1]->body->SetAngularVelocity(-10.0f);
  c.trackWheels[2]->body->SetAngularVelocity(-6.0f);
  const double dt = 1.0 / 60.0;
  c.updateTracks(static_cast<float>(dt));
  const auto d = static_cast<float>(8.0 * dt * 0.776 * 0.8);
  EXPECT_NEAR(band->textureScroll, d, 1e-6f);
  EXPECT_NEAR(band->mudTravel, 2.0f * d, 1e-6f);
  // Just past 1 it starts again at -1; just below -1 at 1.
  band->textureScroll = 1.0f - 0.5f * d;
  c.updateTracks(static_cast<float>(dt));
  EXPECT_EQ(band->textureScroll, -1.0f);
  c.trackWheels[1]->body->SetAngularVelocity(10.0f);
  c.trackWheels[2]->body->SetAngularVelocity(6.0f);
  band->textureScroll = -1.0f + 0.5f * d;
  c.updateTracks(static_cast<float>(dt));
  EXPECT_EQ(band->textureScroll, 1.0f);
  // The mud stops growing once past 1000.
  band->mudTravel = 1000.5f;
  c.updateTracks(static_cast<float>(dt));
  EXPECT_EQ(band->mudTravel, 1000.5f);
}

}  // namespace
