// The menu pictures of every driven vehicle are drawn from its run sprites
// (tools/assets/gen/vehicle_icons.py poses the run's own drawings), so they
// show the colours the vehicle is driven in: the run body's main colour is
// one of the picture's two main colours, and the colours overlap broadly.
// Pictures drawn apart from the run art (a blue monster truck that drove
// green, an orange bike that drove red) fail here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "resource_files.h"
#include "textures/CCImage.h"

namespace {

constexpr int kHueBins = 12;  // 30 degrees each, red centred on bin 0
using HueShares = std::array<double, kHueBins>;

// The share of each hue among the picture's clearly coloured, opaque pixels
// (greys, dark outlines and see-through pixels do not count).
HueShares hueShares(const std::string& file) {
  HueShares shares{};
  cocos2d::CCImage image;
  if (!image.initWithImageFile((asset_test::resourceDir() / file).c_str())) {
    ADD_FAILURE() << file << " cannot be read";
    return shares;
  }
  const unsigned char* p = image.pixels().data();
  const int count = image.getWidth() * image.getHeight();
  double total = 0;
  for (int i = 0; i < count; ++i, p += 4) {
    if (p[3] < 128) continue;
    const double r = p[0], g = p[1], b = p[2];
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high < 0.35 * 255 || (high - low) < 0.4 * high) continue;
    const double d = high - low;
    double hue = high == r ? std::fmod((g - b) / d + 6.0, 6.0) : high == g ? (b - r) / d + 2.0 : (r - g) / d + 4.0;
    hue *= 60.0;
    shares[static_cast<int>(std::fmod(hue + 15.0, 360.0) / 30.0)] += 1;
    total += 1;
  }
  if (total > 0)
    for (double& share : shares) share /= total;
  return shares;
}

struct DrivenVehicle {
  const char* name;
  const char* runBody;  // the chassis sprite
  const char* picture;  // the vehicle tab's large picture
  const char* menuIcon;
};

// Every built vehicle (tests/game/vehicles/built_vehicles.h).
const DrivenVehicle kDriven[] = {
    {"jeep", "Car", "vehicle-icon-jeep", "icon-car-jeep"},
    {"motocross bike", "bike-motocross", "vehicle-icon-motocrossbike", "motocross-bike"},
    {"monster truck", "car-monster", "vehicle-icon-monster", "monster"},
    {"tractor", "car-tractor", "vehicle-icon-tractor", "icon-car-tractor"},
    {"quad bike", "car-quadbike", "vehicle-icon-quadbike", "quadbike"},
    {"trophy truck", "car-trophytruck-chassis", "vehicle-icon-trophy", "icon-car-trophy"},
    {"race car", "car-racecar", "vehicle-icon-racecar", "racecar"},
    {"electric car", "car-electric-chassis", "vehicle-icon-electric", "icon-car-electric"},
    {"diesel truck", "car-pickup", "vehicle-icon-4x4", "4x4"},
    {"rally car", "car-rallycar", "vehicle-icon-rallycar", "rallycar"},
    {"dragster", "car-dragster", "vehicle-icon-dragster", "dragster"},
    {"truck", "car-truck", "vehicle-icon-truck", "truck"},
    {"dune buggy", "car-dune-buggy", "vehicle-icon-dunebuggy", "dunebuggy"},
    {"big monster", "car-bigtharn", "vehicle-icon-bigtharn", "icon-car-bigtharn"},
    {"hot rod", "car-hotrod-chassis", "vehicle-icon-hotrod", "icon-car-hotrod"},
};

TEST(VehiclePictures, EveryDrivenVehiclesMenuPicturesShowItsRunColours) {
  for (const DrivenVehicle& vehicle : kDriven) {
    SCOPED_TRACE(vehicle.name);
    const HueShares run = hueShares(std::string(vehicle.runBody) + ".png");
    const int main = static_cast<int>(std::max_element(run.begin(), run.end()) - run.begin());
    for (const std::string& picture : {std::string("caricons/") + vehicle.picture + ".png",
                                       std::string("caricons/") + vehicle.menuIcon + ".png",
                                       std::string("caricons/") + vehicle.menuIcon + "_HD.png"}) {
      SCOPED_TRACE(picture);
      const HueShares shown = hueShares(picture);
      HueShares ranked = shown;
      std::sort(ranked.begin(), ranked.end(), std::greater<>());
      EXPECT_GE(shown[main], ranked[1]) << "the body's colour (hue bin " << main << ") is one of the two main ones";
      EXPECT_GE(shown[main], 0.25);
      double overlap = 0;
      for (int bin = 0; bin < kHueBins; ++bin) overlap += std::min(run[bin], shown[bin]);
      EXPECT_GE(overlap, 0.45) << "the colours overlap";
    }
  }
}

}  // namespace
