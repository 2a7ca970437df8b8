#pragma once
// What a particle file (an XML property list) says about an emitter. Every
// key is optional; missing ones keep the defaults below. Files are parsed
// once per full path and cached.
#include <memory>
#include <string>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

struct CCParticleDefinition {
  // Full path of the file, and the directory its texture is looked up in.
  std::string path;
  std::string directory;

  unsigned int maxParticles = 100;
  float duration = -1.0f;  // -1: endless
  // Particles per second; when the file gives none, maxParticles / life.
  float emissionRate = 0.0f;
  bool hasEmissionRate = false;
  // 0 gravity, 1 radius (not supported: read as gravity).
  int emitterType = 0;

  CCPoint gravity;
  float speed = 0.0f, speedVar = 0.0f;
  float angle = 90.0f, angleVar = 0.0f;
  float life = 1.0f, lifeVar = 0.0f;
  float startSize = 8.0f, startSizeVar = 0.0f;
  float endSize = -1.0f, endSizeVar = 0.0f;  // -1: same as start
  ccColor4F startColor{1.0f, 1.0f, 1.0f, 1.0f}, startColorVar{0.0f, 0.0f, 0.0f, 0.0f};
  ccColor4F endColor{1.0f, 1.0f, 1.0f, 1.0f}, endColorVar{0.0f, 0.0f, 0.0f, 0.0f};
  float startSpin = 0.0f, startSpinVar = 0.0f;
  float endSpin = 0.0f, endSpinVar = 0.0f;
  CCPoint sourcePosition;
  CCPoint posVar;
  float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
  float radialAccel = 0.0f, radialAccelVar = 0.0f;
  ccBlendFunc blendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  std::string textureFileName;
};

class CCParticleFile {
 public:
  // The definition in `file` (resolved through CCFileUtils); null, with one
  // log line naming the file, when it is missing or not a property list.
  static std::shared_ptr<const CCParticleDefinition> load(const char* file);
  // Parses property-list text; null when it is not one (no log).
  static std::shared_ptr<CCParticleDefinition> parse(const std::string& text, std::string* error);
  // Forgets every cached file (tests).
  static void purgeCache();
};

}  // namespace cocos2d
