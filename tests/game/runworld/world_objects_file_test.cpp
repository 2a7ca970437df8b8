// The objects file of a block-built stage: body templates, their images,
// the bodies built from them, and the files that cannot be used.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "world/scene/WorldSceneObjects.h"

namespace {

namespace fs = std::filesystem;

// Checks how scene text becomes body templates and how templates become Box2D bodies. Before a
// test the fixture loads the text below into the shared parser, and afterwards it destroys that
// parser, so templates belong to the parser and tests hold only pointers to them. Template tests
// look bodies up by name and read their fields. Build tests pass a template to createBody with the
// fixture's world and walk the resulting fixtures, while the last test replaces the loaded text to
// see which templates survive.
const char* kScene = R"({
  "body": [
    {"name": "crate", "type": 1, "angle": 0.5,
     "customProperties": [{"name": "script", "string": "BouncingBall"}, {"name": "pinned", "bool": true},
                          {"name": "script", "string": "Swing"}],
     "fixture": [
       {"density": 2, "friction": 0.4, "circle": {"radius": 0.5, "center": {"x": 1, "y": 0}}},
       {"density": 1, "circle": {"radius": 0.25, "center": 0}},
       {"polygon": {"vertices": {"x": [0, 1, 2, 3, 3, 2, 1, 0, -0.5, -0.6],
                                 "y": [0, -0.2, -0.2, 0, 1, 1.2, 1.2, 1, 0.6, 0.3]}}},
       {"density": 1}
     ]},
    {"name": "ghost", "type": 0, "allowSleep": false, "gravityScale": 0.5,
     "customProperties": [{"name": "noCollision", "bool": true}],
     "fixture": [{"chain": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 1]}}}]},
    {"name": "plain"}
  ],
  "image": [
    {"body": 0, "file": "../images/crate.png", "scale": 2, "aspectScale": 1.5,
     "customProperties": [{"name": "base", "bool": true}, {"name": "anchor", "vec2": {"x": 0.5, "y": 1}}]},
    {"body": 1, "file": "crate.png"},
    {"body": -1, "file": "loose.png"},
    {"body": 3, "file": "beyond.png"}
  ]
})";

class ObjectsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { parser()->loadText(kScene, "scene"); }
  // The parser is a singleton, so without this the templates of one test would still be loaded in
  // the next.
  void TearDown() override { JsonObjectParser::destroyInstance(); }
  JsonObjectParser* parser() { return JsonObjectParser::getInstance(); }
  b2compat::World physics{b2Vec2(0, -10)};
};

TEST_F(ObjectsFileTest, TemplatesKeepTheFileAndItsDefaults) {
  ASSERT_EQ(parser()->getBodies().size(), 3u);
  const JsonObjectBody* crate = parser()->findBody("crate");
  const JsonObjectBody* ghost = parser()->findBody("ghost");
  const JsonObjectBody* plain = parser()->findBody("plain");
  ASSERT_TRUE(crate && ghost && plain);
  EXPECT_EQ(parser()->findBody("Crate"), nullptr);

  EXPECT_TRUE(crate->dynamic);  // an editor kinematic body is dynamic here
  EXPECT_FALSE(ghost->dynamic);
  EXPECT_TRUE(crate->pinned);
  EXPECT_EQ(crate->script, "Swing");  // the later entry wins
  // The plain body has only a name in the scene, so these two values are the parser's defaults.
  // The ghost body sets both keys and shows that they are read.
  EXPECT_TRUE(plain->allowSleep);
  EXPECT_FLOAT_EQ(plain->gravityScale, 1.0f);
  EXPECT_FALSE(ghost->allowSleep);
  EXPECT_FLOAT_EQ(ghost->gravityScale, 0.5f);
  EXPECT_EQ(crate->fixtures.size(), 3u);  // the shapeless one is skipped
  EXPECT_EQ(crate->physicsRecord.getType(), 0x2000);
  EXPECT_EQ(crate->physicsRecord.getSubtype(), 5);

  // Images: only those naming an existing body, by base name.
  ASSERT_EQ(crate->images.size(), 1u);
  EXPECT_EQ(crate->images[0].file, "crate");
  EXPECT_TRUE(crate->images[0].base);
  EXPECT_FLOAT_EQ(crate->images[0].anchor.y, 1.0f);
  ASSERT_EQ(ghost->images.size(), 1u);
  // With no directory in the path the extension stays, unlike the crate image above.
  EXPECT_EQ(ghost->images[0].file, "crate.png");
  // Bodies are numbered from 0 and plain is 2. The image indices -1 and 3 fall outside 0 to 2, so
  // those images are dropped instead of landing on the nearest body.
  EXPECT_TRUE(plain->images.empty());
}

TEST_F(ObjectsFileTest, ImageBaseNames) {
  struct Case {
    const char* file;
    const char* base;
  };
  // The name is cut only when it holds both a slash and a dot: "../images/log.png" becomes "log",
  // while a lone dot or a lone slash leaves it whole. The dot may stand in the directory part, as
  // in "a.b/log".
  for (const Case& c : {Case{"../images/log.png", "log"}, Case{"log.png", "log.png"}, Case{"a/b/log", "a/b/log"},
                        Case{"a.b/log", "log"}, Case{"", ""}})
    EXPECT_EQ(sceneImageBaseName(c.file), c.base) << c.file;
}

TEST_F(ObjectsFileTest, BodiesAreBuiltScaledWithTheSceneryFilter) {
  const JsonObjectBody* crate = parser()->findBody("crate");
  // The arguments after the world are the no-collision override, the position and the scale. The
  // scale of 2 applies to the shapes, not to the position, which stays at 10.
  b2Body* body = parser()->createBody(crate, physics.world(), false, 10.0f, 5.0f, 2.0f);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetType(), b2_dynamicBody);
  EXPECT_FLOAT_EQ(body->GetPosition().x, 10.0f);
  EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
  // The body's user data points into the template itself, so a template has to outlive the use of
  // that pointer.
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &crate->physicsRecord);

  int circles = 0, polygons = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0040);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x0978);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
    if (auto* circle = dynamic_cast<b2CircleShape*>(f->GetShape())) {
      ++circles;
      // The doubled radii are 1.0 and 0.5, so 0.9 tells the circles apart without relying on the
      // order of the fixture list.
      if (circle->m_radius > 0.9f) {  // radius 0.5 at (1, 0), doubled
        EXPECT_FLOAT_EQ(circle->m_radius, 1.0f);
        EXPECT_FLOAT_EQ(circle->m_p.x, 2.0f);
      } else {  // centre written as 0
        EXPECT_FLOAT_EQ(circle->m_p.x, 0.0f);
        EXPECT_FLOAT_EQ(circle->m_p.y, 0.0f);
      }
    } else if (auto* polygon = dynamic_cast<b2PolygonShape*>(f->GetShape())) {
      ++polygons;
      // These eight points are the corners of a convex octagon, so Box2D's hull step drops none of
      // them and the count stays at its limit of 8.
      EXPECT_EQ(polygon->m_count, 8);  // the first 8 of 10 vertices
    }
  }
  EXPECT_EQ(circles, 2);
  EXPECT_EQ(polygons, 1);
}

TEST_F(ObjectsFileTest, NoCollisionFromTheTemplateOrTheCaller) {
  struct Case {
    const char* body;
    bool override;
    bool silent;
  };
  // Either source is enough to silence a body. A caller passing false does not undo the template's
  // own noCollision, as the first case shows.
  for (const Case& c : {Case{"ghost", false, true}, Case{"ghost", true, true}, Case{"crate", true, true},
                        Case{"crate", false, false}}) {
    b2Body* body = parser()->createBody(parser()->findBody(c.body), physics.world(), c.override, 0, 0, 1);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_NE(body->GetFixtureList(), nullptr);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      EXPECT_EQ(f->GetFilterData().maskBits == 0 && f->GetFilterData().categoryBits == 0, c.silent)
          << c.body << " override " << c.override;
    }
  }
}

TEST_F(ObjectsFileTest, RepeatedMissingAndBrokenFiles) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("objects-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string first = (dir / "first.json").string();
  const std::string second = (dir / "second.json").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before load
  // reads it.
  std::ofstream(first) << kScene;
  std::ofstream(second) << R"({"body": [{"name": "other"}]})";

  parser()->load(first);
  const JsonObjectBody* crate = parser()->findBody("crate");
  ASSERT_NE(crate, nullptr);
  parser()->load(first);  // the same stage again keeps its templates
  EXPECT_EQ(parser()->findBody("crate"), crate);
  parser()->load(second);  // another file replaces them all
  EXPECT_EQ(parser()->findBody("crate"), nullptr);
  EXPECT_NE(parser()->findBody("other"), nullptr);

  parser()->loadText("not json", "broken");
  EXPECT_TRUE(parser()->getBodies().empty());
  // Text that does not parse still leaves its name as the loaded one, whereas a file that cannot
  // be found leaves the name empty.
  EXPECT_EQ(parser()->getLoadedName(), "broken");
  parser()->load((dir / "missing.json").string());
  EXPECT_TRUE(parser()->getBodies().empty());
  EXPECT_EQ(parser()->getLoadedName(), "");
  EXPECT_EQ(parser()->createBody(nullptr, physics.world(), false, 0, 0, 1), nullptr);
  fs::remove_all(dir);
}

}  // namespace
