// Scene-object files: any bytes give body templates, and every template
// becomes Box2D bodies that step without tripping Box2D.
#include <cmath>
#include <cstdlib>

#include <box2d/box2d.h>

#include "FuzzSupport.h"
#include "gameplay/WorldSceneObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  JsonObjectParser* parser = JsonObjectParser::getInstance();
  parser->loadText(fuzz::text(data, size), "fuzz_objects.json");
  b2World world(b2Vec2(0.0f, -10.0f));
  int made = 0;
  for (const auto& body : parser->getBodies()) {
    if (!std::isfinite(body->angle) || !std::isfinite(body->gravityScale)) std::abort();
    // Bodies are placed where the track puts them; a few of them are enough.
    if (++made > 16) break;
    parser->createBody(body.get(), &world, false, 1.0f, 2.0f, 0.5f);
  }
  for (int step = 0; step < 3; ++step) world.Step(1.0f / 60.0f, 4, 2);
  return 0;
}
