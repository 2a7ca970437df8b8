// What the adapter adds to a physics step: the spring refresh before it and
// the sensor replay after it, against a bare b2World::Step on the same world.
#include <benchmark/benchmark.h>

#include <b2compat/b2compat.h>

#include <memory>

namespace {

class CountingListener : public b2ContactListener {
 public:
  void PreSolve(b2Contact*, const b2Manifold*) override { ++reports; }
  long reports = 0;
};

// `count` springs (half wheel joints, half soft distance joints) and `count`
// balls, each resting in its own sensor, all kept awake.
struct Scene {
  explicit Scene(int count) : world(b2Vec2(0, -10)) {
    b2World* w = world.world();
    w->SetContactListener(&listener);
    b2BodyDef groundDef;
    b2Body* ground = w->CreateBody(&groundDef);

    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    b2CircleShape ball;
    ball.m_radius = 0.2f;
    b2PolygonShape sensorBox;
    sensorBox.SetAsBox(0.5f, 0.5f);

    for (int i = 0; i < count; ++i) {
      const float x = 2.0f * static_cast<float>(i);
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(x, -2.0f);
      def.allowSleep = false;
      b2Body* hanging = w->CreateBody(&def);
      hanging->CreateFixture(&box, 1.0f);
      if (i % 2 == 0) {
        b2compat::WheelJointDef wheel;
        wheel.Initialize(ground, hanging, hanging->GetPosition(), b2Vec2(0, 1));
        wheel.frequencyHz = 3.0f;
        b2compat::createWheelJoint(w, wheel);
      } else {
        b2compat::createDistanceJoint(w, ground, hanging, b2Vec2(x, 0), hanging->GetPosition(),
                                      3.0f, 0.5f, false);
      }

      b2Body* sensor = w->CreateBody(&groundDef);
      b2FixtureDef sensorDef;
      sensorDef.shape = &sensorBox;
      sensorDef.isSensor = true;
      sensor->CreateFixture(&sensorDef);
      sensor->SetTransform(b2Vec2(x, 10.0f), 0.0f);
      b2BodyDef floater;
      floater.type = b2_dynamicBody;
      floater.position.Set(x, 10.0f);
      floater.gravityScale = 0.0f;
      floater.allowSleep = false;
      w->CreateBody(&floater)->CreateFixture(&ball, 1.0f);
    }
    for (int i = 0; i < 10; ++i) world.step(kStep);  // contacts found, springs settling
    listener.reports = 0;
  }

  static constexpr float kStep = 1.0f / 60.0f;
  b2compat::World world;
  CountingListener listener;
};

void BM_BareBox2dStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.world()->Step(Scene::kStep, 8, 3);
  state.counters["reports/step"] = benchmark::Counter(
      static_cast<double>(scene.listener.reports), benchmark::Counter::kAvgIterations);
}

void BM_AdapterStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.step(Scene::kStep);
  state.counters["reports/step"] = benchmark::Counter(
      static_cast<double>(scene.listener.reports), benchmark::Counter::kAvgIterations);
}

void BM_SpringRefreshOnly(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.refreshSprings();
}

BENCHMARK(BM_BareBox2dStep)->Arg(100)->Arg(300);
BENCHMARK(BM_AdapterStep)->Arg(100)->Arg(300);
BENCHMARK(BM_SpringRefreshOnly)->Arg(100)->Arg(300);

}  // namespace
