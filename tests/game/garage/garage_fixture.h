/*
 * Builds a temporary resource folder and points VELTRAX_RESOURCES at it for as long as a
 * GarageResourceRoot lives. The constructor writes the given files through writeFile, then saves
 * and replaces the variable; the destructor puts the variable back and deletes the folder. The
 * variable belongs to the whole process, so the root must exist before the code under test looks
 * it up, and nested roots must end in reverse order.
 */
#pragma once
// A private resource root holding garage data files for one test: the part
// library scrambled as the game ships it, and the physics file as text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "garage/GarageScramble.h"

namespace garage_test {

// The bytes are taken by value because scrambling works in place and must not touch the caller's
// text.
inline void writeFile(const std::filesystem::path& path, std::string bytes, bool scramble) {
  std::filesystem::create_directories(path.parent_path());
  if (scramble) scrambleGarageBytes(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  std::ofstream(path, std::ios::binary) << bytes;
}

class GarageResourceRoot {
 public:
  // Nothing given: that file is absent.
  GarageResourceRoot(const std::optional<std::string>& library, const std::optional<std::string>& physics) {
    // mkdtemp replaces the six trailing X characters in the buffer itself, so the string must be
    // writable and keep that ending.
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-garage-XXXXXX").string();
    // A constructor cannot use the ASSERT macros, which return from the function, so the failure
    // is recorded and construction goes on.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a resource folder";
    root_ = pattern;
    if (library) writeFile(root_ / "garage/aaa.dat", *library, true);
    if (physics) writeFile(root_ / "garage/garage_physics.json", *physics, false);
    // Copied before setenv, which may invalidate the pointer from getenv.
    if (const char* old = std::getenv("VELTRAX_RESOURCES")) previous_ = old;
    setenv("VELTRAX_RESOURCES", root_.c_str(), 1);
  }
  ~GarageResourceRoot() {
    if (previous_) {
      setenv("VELTRAX_RESOURCES", previous_->c_str(), 1);
    } else {
      unsetenv("VELTRAX_RESOURCES");
    }
    // The overload with an error code does not throw on a file system error; an exception leaving
    // a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would delete the folder and restore the variable a second time.
  GarageResourceRoot(const GarageResourceRoot&) = delete;
  GarageResourceRoot& operator=(const GarageResourceRoot&) = delete;

 private:
  std::filesystem::path root_;
  // Empty means the variable was not set at all, which the destructor restores with unsetenv and
  // not with an empty value.
  std::optional<std::string> previous_;
};

// Three default parts (chassis 1, tyre 10, engine 21) and a few others.
inline const char* const kSmallLibrary = R"json({
  "gacha": {"prob": [50.5, 40, 6, 2], "dust": [1, 2, 3, 4], "cards": [9, 9, 9, 9]},
  "parts": [
    {"type": "chassis", "libid": 1, "orderid": 3, "rarity": 0, "default": true, "price": 100,
     "title": "JEEP", "description": "JEEP_DESC", "ad": "JEEP_AD", "sprite": "garage/car_jeep_chassis",
     "properties": [{"name": "AWD", "value": 0.5, "min": 0, "max": 1, "upgrade": true}]},
    {"type": "tire", "libid": 10, "rarity": 0, "default": 1, "title": "STREETTIRE",
     "properties": [{"name": "SIZE", "value": 0.5, "min": 10, "max": 22, "upgrade": true},
                    {"name": "TRACTION", "value": 1.0},
                    {"name": "SUSPENSION", "value": 0.4},
                    {"value": [1.0, 0.8, 0.6]}]},
    {"type": "engine", "libid": 21, "rarity": 0, "default": true, "title": "ROW4", "ad": "ROW4_AD",
     "sound": "audio/engine", "sound_turbo": "audio/turbo", "smoke_type": 2, "smoke": 1,
     "has_turbo_flutter": 1, "power_curve": 1, "acceleration": 0, "speed_multiplier": 0,
     "properties": [{"name": "SPEED", "value": 60}, {}, {}, {}, {}, {}, {},
                    {"name": "FUEL", "value": 1.0}]},
    {"type": "tires", "libid": 12, "rarity": 1, "title": "MUDTIRE",
     "properties": [{}, {"value": [3, 4]}, {}, {"name": "SURFACE"}]},
    {"type": "engine", "libid": 26, "rarity": 3, "title": "ELECTRIC2C", "price": 500,
     "properties": [{"name": "TORQUE", "min": 2, "max": 6, "upgrade": true}]},
    {"type": "wheel", "libid": 40, "rarity": 0},
    {"type": "engine", "libid": 30, "rarity": 5, "title": "V8", "ad": "V8_AD"}
  ]})json";

}  // namespace garage_test
