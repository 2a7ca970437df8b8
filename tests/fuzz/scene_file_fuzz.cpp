// The scene file reader on arbitrary text: no crash, and every template it
// keeps can be built in a world.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <b2compat/b2compat.h>

#include "world/scene/WorldSceneObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JsonObjectParser* parser = JsonObjectParser::getInstance();
  parser->loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  b2compat::World physics(b2Vec2(0, -10));
  for (const auto& body : parser->getBodies()) {
    if (!std::isfinite(body->angle) || !std::isfinite(body->gravityScale)) std::abort();
    b2Body* made = parser->createBody(body.get(), physics.world(), false, 1.0f, 2.0f, 1.5f);
    if (!made) std::abort();
    physics.world()->DestroyBody(made);
  }
  return 0;
}
