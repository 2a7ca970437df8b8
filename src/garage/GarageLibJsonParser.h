#pragma once
// Reads the two packaged garage files into the part library: the scrambled
// part library "garage/aaa.dat" (parts and chest settings) and the physics
// file "garage/garage_physics.json" (outlines and mounting slots). Both are
// untrusted input: every member is type-checked, outlines are checked before
// use, counts are capped, and nothing here throws.
#include <json/value.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "garage/GaragePartLibrary.h"

class GarageLibJsonParser {
 public:
  static GarageLibJsonParser* getInstance();

  // Reads the library file into `target`, then (only when that file parsed)
  // the physics file. A missing or broken library file leaves `target` empty.
  void parseLibrary(PartMap& target);
  // Reads the physics file into the records already in the target.
  void parsePhysics();

  // Parses decoded library text into `target`; false when it is not JSON.
  bool readLibraryText(const std::string& text, PartMap& target);
  // Parses physics text into `target`'s records; false when it is not JSON.
  bool readPhysicsText(const std::string& text, PartMap& target);

  // The whole packaged file, or nothing when it cannot be read.
  static std::unique_ptr<unsigned char[]> loadFileData(const char* name, std::size_t& size);

 private:
  void readPartRecord(const Json::Value& part, LibPart& record);
  void readImageScales(const Json::Value& root);
  int readLibId(const Json::Value& body);
  void parseChassisBody(const Json::Value& body, int bodyIndex, LibChassis& chassis, float scale);
  void parseEngineBody(const Json::Value& body, int bodyIndex, LibEngine& engine, float scale);

  std::map<int, float> imageScales;
  PartMap* target = nullptr;
};
