// The stage background file: defaults, one-shot layers, colours, the vehicle
// colour, a missing file, a parse error and a value of the wrong type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "foundation/GameState.h"
#include "world/BackgroundFile.h"
#include "world/VehicleAccentColor.h"
#include "world/stages/ProceduralStages.h"

namespace {

using namespace cocos2d;
namespace fs = std::filesystem;

// Feeds small JSON texts to the background-file parser and checks the layer records that come out,
// along with what the user and the log are told. Most tests parse a string directly; the last goes
// through a stage and real files in a temporary folder. The fixture catches message boxes and log
// lines in two lists, which lets the tests separate three outcomes: a broken document gives a box
// and no layers, a badly typed value gives a log line and keeps its default, and a document
// without layers gives no box.
class BackgroundFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("veltrax-background-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Both hooks capture this fixture, so TearDown must unset them before it is destroyed, or a
    // later message would write into a dead object.
    CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) {
      boxes.push_back(title + "|" + text);
    });
    CCLogSetSink([this](const std::string& line) { logs.push_back(line); });
  }
  void TearDown() override {
    CCSetMessageBoxHandler(nullptr);
    CCLogSetSink(nullptr);
    std::error_code ignored;
    // The error-code form does not throw, so a failed clean-up cannot fail a test that has passed.
    fs::remove_all(dir, ignored);
  }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path.string();
  }
  // Starts from an empty list on each call, because the parser appends. The file name is only a
  // label that the tests look for in messages; no such file is opened here.
  std::vector<BackgroundLayer> parse(const std::string& text) {
    std::vector<BackgroundLayer> layers;
    parseBackgroundFile(text, "stage_data/test_background.json", layers);
    return layers;
  }

  fs::path dir;
  // One entry for each box shown, as title, a bar, then text.
  std::vector<std::string> boxes;
  std::vector<std::string> logs;
};

TEST_F(BackgroundFileTest, TextureOnlyLayerKeepsEveryDefault) {
  // The terrain key sits beside the layer array and must not disturb the reading of it.
  const auto layers = parse(R"({"terrain": "t", "parallax_layers": [{"texture": "hills"}]})");
  ASSERT_EQ(layers.size(), 1u);
  const BackgroundLayer& layer = layers[0];
  EXPECT_EQ(layer.texture, "hills");
  EXPECT_FALSE(layer.continuousParallax);
  EXPECT_EQ(layer.alpha, 255);
  EXPECT_EQ(layer.zOrder, 0);
  EXPECT_EQ(layer.scaleX, 1.0f);
  EXPECT_EQ(layer.scaleY, 1.0f);
  EXPECT_EQ(layer.speedX, 0.0f);
  EXPECT_EQ(layer.count, 1);
  EXPECT_EQ(layer.distanceSpeedModifier, 1.0f);
  EXPECT_EQ(layer.distanceScaleModifier, 1.0f);
  EXPECT_EQ(layer.maxDistance, 3);
  EXPECT_FALSE(layer.oneShot);
  EXPECT_EQ(layer.animationSpeed, 1.0f);
  EXPECT_EQ(layer.animationAmp, 1.0f);
  EXPECT_EQ(layer.flashParticleAmount, 30);
  EXPECT_EQ(layer.colorR, 255);
  EXPECT_EQ(layer.colorG, 255);
  EXPECT_EQ(layer.colorB, 255);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BackgroundFileTest, EveryKeyIsReadInArrayOrder) {
  const auto layers = parse(R"({"parallax_layers": [
    {"continuous_parallax": true, "alpha": 120, "zorder": -2, "scale_x": 0.5, "scale_y": 2,
     "position_offset_y": 12.5, "position_offset_x": -3, "speed_x": 0.25, "speed_y": 0.1,
     "basespeed_x": 4, "basespeed_y": 5, "count": 6, "texture": "a", "distance_speed_modifier": 0.7,
     "distance_scale_modifier": 0.8, "max_distance": 5, "disable_fade": true, "disable_flip": true,
     "hasAnimation": true, "animationSpeed": 2.5, "animationAmp": 7, "y_relative_to_camera": true,
     "color_r": 10, "color_g": 20, "color_b": 30, "disable_in_lowres": true,
     "enable_flash_effect": true, "flash_particle_amount": 12},
    {"texture": "b", "alpha": null}]})");
  ASSERT_EQ(layers.size(), 2u);
  const BackgroundLayer& a = layers[0];
  EXPECT_TRUE(a.continuousParallax);
  EXPECT_EQ(a.alpha, 120);
  EXPECT_EQ(a.zOrder, -2);
  EXPECT_EQ(a.scaleX, 0.5f);
  EXPECT_EQ(a.scaleY, 2.0f);
  EXPECT_EQ(a.positionOffsetY, 12.5f);
  EXPECT_EQ(a.positionOffsetX, -3.0f);
  EXPECT_EQ(a.speedX, 0.25f);
  // The floats are compared exactly, so a value must arrive as the nearest float to the number in
  // the text, with no arithmetic done on it.
  EXPECT_EQ(a.speedY, 0.1f);
  EXPECT_EQ(a.baseSpeedX, 4.0f);
  EXPECT_EQ(a.baseSpeedY, 5.0f);
  EXPECT_EQ(a.count, 6);
  EXPECT_EQ(a.distanceSpeedModifier, 0.7f);
  EXPECT_EQ(a.distanceScaleModifier, 0.8f);
  EXPECT_EQ(a.maxDistance, 5);
  EXPECT_TRUE(a.disableFade && a.disableFlip && a.hasAnimation && a.yRelativeToCamera);
  EXPECT_EQ(a.animationSpeed, 2.5f);
  EXPECT_EQ(a.animationAmp, 7.0f);
  EXPECT_EQ(a.colorR, 10);
  EXPECT_EQ(a.colorG, 20);
  EXPECT_EQ(a.colorB, 30);
  EXPECT_TRUE(a.disableInLowres && a.enableFlashEffect);
  EXPECT_EQ(a.flashParticleAmount, 12);
  EXPECT_EQ(layers[1].texture, "b");
  EXPECT_EQ(layers[1].alpha, 255);  // null counts as missing
}

TEST_F(BackgroundFileTest, OneShotForcesASingleNonContinuousLayer) {
  const auto layers = parse(R"({"parallax_layers": [{"oneshot": true, "count": 5, "continuous_parallax": true}]})");
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_TRUE(layers[0].oneShot);
  // The one-shot flag wins over both other keys, even though they are present and come later in
  // the text.
  EXPECT_EQ(layers[0].count, 1);
  EXPECT_FALSE(layers[0].continuousParallax);
}

TEST_F(BackgroundFileTest, ColourChannelsKeepTheirLowEightBits) {
  const auto layers = parse(R"({"parallax_layers": [{"color_r": 300, "color_g": -1, "color_b": 256}]})");
  ASSERT_EQ(layers.size(), 1u);
  // Values are cut to a byte, not clamped: 300 - 256 = 44, -1 becomes 255 and 256 becomes 0.
  EXPECT_EQ(layers[0].colorR, 44);
  EXPECT_EQ(layers[0].colorG, 255);
  EXPECT_EQ(layers[0].colorB, 0);
}

TEST_F(BackgroundFileTest, VehicleColourReplacesTheChannelsOnlyWhenTrue) {
  const int previous = selectedCarIndex;
  selectedCarIndex = 3;
  // Taken while car 3 is selected, the same selection the parser sees, so the two colours can be
  // compared.
  const ccColor4B accent = vehicleAccentColor(true);
  const auto layers = parse(R"({"parallax_layers": [
      {"color_r": 1, "color_g": 2, "color_b": 3, "use_vehicle_color": true},
      {"color_r": 1, "color_g": 2, "color_b": 3, "use_vehicle_color": false}]})");
  // The selection is a global, so it is put back before the first ASSERT, which would leave the
  // function on failure.
  selectedCarIndex = previous;
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].colorR, accent.r);
  EXPECT_EQ(layers[0].colorG, accent.g);
  EXPECT_EQ(layers[0].colorB, accent.b);
  EXPECT_EQ(layers[1].colorR, 1);
  EXPECT_EQ(layers[1].colorG, 2);
  EXPECT_EQ(layers[1].colorB, 3);
}

TEST_F(BackgroundFileTest, NoLayersWithoutANonEmptyArray) {
  // In turn: the key is missing, the array is empty, the value is an object, and the top level is
  // an array. These are valid JSON, so no error box may appear.
  for (const char* text : {R"({"terrain": "x"})", R"({"parallax_layers": []})", R"({"parallax_layers": {"a": 1}})",
                           R"([1, 2])"}) {
    EXPECT_TRUE(parse(text).empty()) << text;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BackgroundFileTest, ParseErrorShowsTheMessageBoxAndAddsNothing) {
  // The comma before the closing brace breaks the syntax after a texture has already been read;
  // that half-read layer must not reach the list.
  const auto layers = parse(R"({"parallax_layers": [{"texture": "a",}})");
  EXPECT_TRUE(layers.empty());
  ASSERT_EQ(boxes.size(), 1u);
  // A search from position 0 that finds position 0 is a prefix test. The size check below then
  // requires some reason after the prefix.
  EXPECT_EQ(boxes[0].rfind("JSON parse error|stage_data/test_background.json error: ", 0), 0u) << boxes[0];
  EXPECT_GT(boxes[0].size(), std::string("JSON parse error|stage_data/test_background.json error: ").size());
}

TEST_F(BackgroundFileTest, NestingPastTheLimitIsRefusedWithoutAborting) {
  const auto layers =
      parse(R"({"parallax_layers": [{"texture": "a"}], "x": )" + std::string(1000, '[') + std::string(1000, ']') + "}");
  EXPECT_TRUE(layers.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("nested deeper than"), std::string::npos) << boxes[0];
}

TEST_F(BackgroundFileTest, CountsAndNumbersOutOfRangeAreBounded) {
  struct Case {
    const char* layer;
    int count;
    float scaleX;
  };
  // A count is clamped to 0 through 256. A scale too large for a float, of either sign, falls back
  // to the default 1, while one too small, such as 1e-300, becomes 0.
  const Case cases[] = {
      {R"({"count": 2147483647})", 256, 1.0f},
      {R"({"count": -5})", 0, 1.0f},
      {R"({"count": 256, "scale_x": 2.5})", 256, 2.5f},
      {R"({"scale_x": 1e300})", 1, 1.0f},
      {R"({"scale_x": -1e300})", 1, 1.0f},
      {R"({"scale_x": 1e-300})", 1, 0.0f},
  };
  for (const Case& c : cases) {
    const auto layers = parse(std::string(R"({"parallax_layers": [)") + c.layer + "]}");
    ASSERT_EQ(layers.size(), 1u) << c.layer;
    EXPECT_EQ(layers[0].count, c.count) << c.layer;
    EXPECT_EQ(layers[0].scaleX, c.scaleX) << c.layer;
  }
}

TEST_F(BackgroundFileTest, WrongTypedValueKeepsItsDefaultAndTheRestLoads) {
  const auto layers = parse(R"({"parallax_layers": [
      {"texture": "a", "alpha": {"x": 1}, "scale_x": [2], "count": 4, "oneshot": "yes"},
      {"texture": {"name": "b"}, "zorder": 3}]})");
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].texture, "a");
  EXPECT_EQ(layers[0].alpha, 255);
  EXPECT_EQ(layers[0].scaleX, 1.0f);
  // This also shows that the rejected one-shot value had no effect, as a true one would have
  // forced the count to 1.
  EXPECT_EQ(layers[0].count, 4);
  EXPECT_FALSE(layers[0].oneShot);
  EXPECT_EQ(layers[1].texture, "");
  EXPECT_EQ(layers[1].zOrder, 3);
  // File name and detail must stand in the same log line, so a message that leaves out either one
  // does not count.
  const auto mentions = [&](const std::string& what) {
    for (const std::string& line : logs)
      if (line.find("stage_data/test_background.json") != std::string::npos && line.find(what) != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(mentions("layer 0: \"alpha\""));
  EXPECT_TRUE(mentions("layer 0: \"scale_x\""));
  EXPECT_TRUE(mentions("layer 0: \"oneshot\""));
  EXPECT_TRUE(mentions("layer 1: \"texture\""));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BackgroundFileTest, StageReadsItsFileAndAppendsOnASecondCall) {
  StageCountrySide stage;
  stage.loadBackgroundFile((dir / "missing_background.json").c_str());
  // A missing file is not an error: no layers and no box, unlike the broken file below.
  EXPECT_EQ(stage.getBackgroundLayerCount(), 0);
  EXPECT_TRUE(boxes.empty());
  const std::string path = write("test_background.json", R"({"parallax_layers": [{"texture": "a"}, {"texture": "b"}]})");
  stage.loadBackgroundFile(path.c_str());
  ASSERT_EQ(stage.getBackgroundLayerCount(), 2);
  EXPECT_EQ(stage.getBackgroundLayer(1)->texture, "b");
  stage.loadBackgroundFile(path.c_str());
  // Loading does not clear the earlier layers, so reading the same file twice gives 2 + 2 = 4.
  EXPECT_EQ(stage.getBackgroundLayerCount(), 4);
  const std::string broken = write("broken_background.json", "{ nope");
  stage.loadBackgroundFile(broken.c_str());
  // A failed parse leaves the layers loaded earlier as they were.
  EXPECT_EQ(stage.getBackgroundLayerCount(), 4);
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
