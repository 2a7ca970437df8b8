/*
 * Loads emitters from property lists and checks the values read, the fallbacks, the log lines and
 * the cache. Small helpers assemble the XML, writeText puts it in a scratch folder, and
 * CCParticleSystemQuad::create turns the path into an emitter, while the number-clamping test
 * hands text straight to CCParticleFile::parse. A LogCapture is opened just before a load so that
 * it holds that load's messages alone. Parsed files stay cached between loads, so the fixture
 * purges the cache before each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RenderTestSupport.h"
#include "particles/CCParticleFile.h"
#include "particles/CCParticleSystemQuad.h"
#include "particles/CCParticleTextures.h"
#include "textures/CCTexture2D.h"

using namespace cocos2d;
using render_test::LogCapture;
using render_test::writePng;
using render_test::writeText;

namespace {

// A file that cannot be opened gives an empty string rather than an error; the caller's search for
// a key then finds nothing and passes over it.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The body goes in unescaped and unchecked, which lets the malformed cases pass a key without a
// value, or the reverse, inside an otherwise valid document.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
         "</dict>\n</plist>\n";
}

// std::to_string writes a double with six decimals and no exponent, so 2.5 becomes 2.500000 and
// anything under about 0.0000005 becomes zero.
std::string real(const char* key, double value) {
  return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>\n";
}

std::string integer(const char* key, int value) {
  return std::string("<key>") + key + "</key><integer>" + std::to_string(value) + "</integer>\n";
}

// The value is not escaped, so a text holding an ampersand or a less-than sign would break the
// XML.
std::string text(const char* key, const std::string& value) {
  return std::string("<key>") + key + "</key><string>" + value + "</string>\n";
}

class ParticleFileTest : public ::testing::Test {
 protected:
  // Without the purge, a path parsed by an earlier test could be answered from the cache, and the
  // file just written would not be read.
  void SetUp() override {
    REQUIRE_HARNESS(harness);
    CCParticleFile::purgeCache();
  }
  PixelHarness harness{32, 32};
};

}  // namespace

TEST_F(ParticleFileTest, ReadsTheConventionalKeysAndTheTextureBesideTheFile) {
  // The 4 x 4 size is what later tells this texture from another: the emitter must report a width
  // of 4 and must not hold the soft disc given when a texture is missing. The plist names the
  // image without a folder, so it has to be found beside the plist.
  writePng("spark.png", 4, 4, [](int, int) { return ccc4(255, 0, 0, 255); });
  const std::string path = writeText(
      "spark.plist",
      plist(integer("maxParticles", 42) + real("duration", 2.5) + integer("emitterType", 0) +
            real("gravityx", 1.5) + real("gravityy", -9) + real("speed", 3) + real("speedVariance", 1) +
            real("angle", 45) + real("angleVariance", 10) + real("particleLifespan", 0.75) +
            real("particleLifespanVariance", 0.25) + real("startParticleSize", 12) +
            real("startParticleSizeVariance", 2) + real("finishParticleSize", -1) + real("startColorRed", 0.5) +
            real("startColorGreen", 0.25) + real("startColorBlue", 2.0) + real("startColorAlpha", 1) +
            real("finishColorAlpha", 0) + real("startColorVarianceRed", 0.1) + real("rotationStart", 30) +
            real("rotationEnd", 90) + real("rotationEndVariance", 5) + real("sourcePositionVariancex", 6) +
            real("sourcePositionVariancey", 7) + real("tangentialAcceleration", 4) +
            real("tangentialAccelVariance", 1) + real("radialAcceleration", -2) + real("radialAccelVariance", 0.5) +
            integer("blendFuncSource", GL_SRC_ALPHA) + integer("blendFuncDestination", GL_ONE) +
            "<key>textureImageData</key><string>ignored</string>\n" + text("textureFileName", "spark.png")));
  LogCapture log;
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::create(path.c_str());
  ASSERT_NE(emitter, nullptr);
  // The unused textureImageData entry must be passed over silently; a warning about it would fail
  // here.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(emitter->getTotalParticles(), 42u);
  EXPECT_FLOAT_EQ(emitter->getDuration(), 2.5f);
  EXPECT_EQ(emitter->getGravity(), CCPoint(1.5f, -9.0f));
  EXPECT_FLOAT_EQ(emitter->getSpeed(), 3.0f);
  EXPECT_FLOAT_EQ(emitter->getSpeedVar(), 1.0f);
  EXPECT_FLOAT_EQ(emitter->getAngle(), 45.0f);
  EXPECT_FLOAT_EQ(emitter->getAngleVar(), 10.0f);
  EXPECT_FLOAT_EQ(emitter->getLife(), 0.75f);
  EXPECT_FLOAT_EQ(emitter->getLifeVar(), 0.25f);
  EXPECT_FLOAT_EQ(emitter->getStartSize(), 12.0f);
  EXPECT_FLOAT_EQ(emitter->getStartSizeVar(), 2.0f);
  EXPECT_FLOAT_EQ(emitter->getEndSize(), -1.0f);
  EXPECT_FLOAT_EQ(emitter->getStartColor().b, 2.0f);  // kept unclamped
  EXPECT_FLOAT_EQ(emitter->getStartColorVar().r, 0.1f);
  EXPECT_FLOAT_EQ(emitter->getEndColor().a, 0.0f);
  EXPECT_FLOAT_EQ(emitter->getEndColor().r, 1.0f);  // missing keys keep defaults
  EXPECT_FLOAT_EQ(emitter->getStartSpin(), 30.0f);
  EXPECT_FLOAT_EQ(emitter->getEndSpin(), 90.0f);
  EXPECT_FLOAT_EQ(emitter->getEndSpinVar(), 5.0f);
  EXPECT_EQ(emitter->getPosVar(), CCPoint(6.0f, 7.0f));
  EXPECT_FLOAT_EQ(emitter->getTangentialAccel(), 4.0f);
  EXPECT_FLOAT_EQ(emitter->getTangentialAccelVar(), 1.0f);
  EXPECT_FLOAT_EQ(emitter->getRadialAccel(), -2.0f);
  EXPECT_FLOAT_EQ(emitter->getRadialAccelVar(), 0.5f);
  EXPECT_TRUE(emitter->isBlendAdditive());
  // The plist gives no rate, so it is derived: 42 / 0.75 = 56 a second, which keeps about
  // maxParticles alive at once.
  EXPECT_FLOAT_EQ(emitter->getEmissionRate(), 56.0f);  // maxParticles / life
  ASSERT_NE(emitter->getTexture(), nullptr);
  EXPECT_EQ(emitter->getTexture()->getPixelsWide(), 4u);
  EXPECT_NE(emitter->getTexture(), ccParticleSoftDiscTexture());
}

TEST_F(ParticleFileTest, MissingAndMalformedFilesGiveNullAndOneLogLine) {
  struct Case {
    const char* name;
    std::string content;  // empty: no file at all
  };
  const Case cases[] = {
      {"absent.plist", ""},
      {"not-xml.plist", "this is { not xml"},
      {"no-dict.plist", "<?xml version=\"1.0\"?><plist><array/></plist>"},
      {"key-without-value.plist", plist("<key>speed</key>")},
      {"value-without-key.plist", plist("<real>3</real>")},
      {"bad-number.plist", plist("<key>speed</key><real>fast</real>")},
  };
  for (const Case& c : cases) {
    // For the empty content only the path is built and nothing is written, so the load meets a
    // file that does not exist.
    const std::string path =
        c.content.empty() ? (render_test::scratchDir() / c.name).string() : writeText(c.name, c.content);
    LogCapture log;
    EXPECT_EQ(CCParticleSystemQuad::create(path.c_str()), nullptr) << c.name;
    // The capture is new for each case, so exactly one line means one message per failed load.
    // ASSERT rather than EXPECT, because the next line reads lines()[0] and needs it to exist.
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.contains(c.name)) << log.lines()[0];
  }
}

// Runs without the fixture, since parse works on text and needs neither a window nor the cache.
// Converting a double that does not fit to an integer is undefined in C++, so the limits must be
// applied while the value is still a double.
TEST(ParticleFileParse, ExtremeNumbersAreClampedBeforeTheyBecomeIntegers) {
  // Takes the number as text to keep the exponent form; real() would write 1e300 out as hundreds
  // of digits.
  auto number = [](const char* key, const char* value) {
    return std::string("<key>") + key + "</key><real>" + value + "</real>\n";
  };
  const auto d = CCParticleFile::parse(plist(number("maxParticles", "1e300") + number("emitterType", "-1e30") +
                                             number("blendFuncSource", "-1") + number("blendFuncDestination", "1e12") +
                                             number("speed", "1e300") + number("angle", "-1e300")),
                                       nullptr);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->maxParticles, 10000u) << "every particle is allocated up front";
  EXPECT_EQ(d->emitterType, std::numeric_limits<int>::min());
  // Blend factors are held to 0 through 0xFFFF: -1 becomes 0 and 1e12 becomes 65535.
  EXPECT_EQ(d->blendFunc.src, 0u);
  EXPECT_EQ(d->blendFunc.dst, 0xFFFFu);
  // 1e300 is far beyond the largest float, about 3.4e38, so an unclamped conversion could give
  // infinity, which would spread into particle positions. The angle must also keep its sign.
  EXPECT_TRUE(std::isfinite(d->speed));
  EXPECT_TRUE(std::isfinite(d->angle));
  EXPECT_LT(d->angle, 0.0f);
  const auto negative = CCParticleFile::parse(plist(number("maxParticles", "-5")), nullptr);
  ASSERT_TRUE(negative);
  // A negative count becomes 0; wrapped to unsigned, -5 would ask for 4294967291 particles.
  EXPECT_EQ(negative->maxParticles, 0u);
}

// Neither problem stops the load: the emitter falls back to gravity mode, still takes its speed
// from the file, and gets the built-in texture. Both fallbacks must be named in the log.
TEST_F(ParticleFileTest, RadiusModeLoadsAsGravityAndMissingTextureGivesASoftDisc) {
  const std::string path = writeText("radius.plist", plist(integer("emitterType", 1) + real("maxRadius", 40) +
                                                           real("speed", 5) + text("textureFileName", "gone.png")));
  LogCapture log;
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::create(path.c_str());
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->getEmitterMode(), kCCParticleModeGravity);
  EXPECT_FLOAT_EQ(emitter->getSpeed(), 5.0f);
  EXPECT_TRUE(log.contains("radius mode"));
  EXPECT_TRUE(log.contains("gone.png"));
  EXPECT_EQ(emitter->getTexture(), ccParticleSoftDiscTexture());
}

TEST_F(ParticleFileTest, ParsedOncePerFile) {
  const std::string path = writeText("once.plist", plist(real("speed", 5)));
  ASSERT_NE(CCParticleSystemQuad::create(path.c_str()), nullptr);
  // A changed file is not read again: the first parse is cached.
  writeText("once.plist", plist(real("speed", 9)));
  // Same path, new content: the speed stays 5 rather than 9. Code that rewrites a particle file
  // while running must purge the cache to see the change.
  CCParticleSystemQuad* again = CCParticleSystemQuad::create(path.c_str());
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->getSpeed(), 5.0f);
}

TEST_F(ParticleFileTest, PackagedParticleFilesLoadWithTheirTextures) {
  const char* resources = std::getenv("VELTRAX_RESOURCES");
  if (!resources) GTEST_SKIP() << "VELTRAX_RESOURCES not set";
  int checked = 0;
  // Looks only at the folder itself, not at folders below it.
  for (const auto& entry : std::filesystem::directory_iterator(resources)) {
    if (entry.path().extension() != ".plist") continue;
    const std::string content = readFile(entry.path());
    // Sprite sheets are property lists too.
    if (content.find("particleLifespan") == std::string::npos) continue;
    const std::string name = entry.path().filename().string();
    LogCapture log;
    CCParticleSystemQuad* emitter = CCParticleSystemQuad::create(entry.path().string().c_str());
    ASSERT_NE(emitter, nullptr) << name;
    // Packaged files must load without a single message, so a radius-mode file or one whose
    // texture is missing fails here.
    EXPECT_TRUE(log.lines().empty()) << name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_GT(emitter->getTotalParticles(), 0u) << name;
    EXPECT_NE(emitter->getTexture(), ccParticleSoftDiscTexture()) << name;
    // A packaged emitter must have a living particle after one second, so a file that emits more
    // slowly than that would not pass.
    emitter->preWarm(1.0f);
    EXPECT_GT(emitter->getParticleCount(), 0u) << name;
    ++checked;
  }
  // Reports a skip when no particle file was found, so an empty folder does not count as a pass.
  if (checked == 0) GTEST_SKIP() << "no particle files packaged in " << resources;
}
