// What the adapter adds to a physics step: the spring refresh before it and
// the sensor replay after it, against a bare b2World::Step on the same world;
// and the cost of lifting light hooks between rigid rods for the step.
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

// `count` swinging girders, each on two slings from a 0.012 pulley hook that
// hangs on a rope from a fixed point: every hook is lifted for each step.
struct HookRigs {
  explicit HookRigs(int count) : world(b2Vec2(0, -10)) {
    b2World* w = world.world();
    b2PolygonShape hookBox;
    hookBox.SetAsBox(0.1f, 0.1f);
    b2PolygonShape girderBox;
    girderBox.SetAsBox(7.5f, 0.5f);
    for (int i = 0; i < count; ++i) {
      const float x = 20.0f * static_cast<float>(i);
      b2BodyDef def;
      def.position.Set(x, 17.0f);
      b2Body* fixed = w->CreateBody(&def);
      def.type = b2_dynamicBody;
      def.allowSleep = false;
      def.position.Set(x, 3.0f);
      b2Body* hook = w->CreateBody(&def);
      b2FixtureDef hookFixture;
      hookFixture.shape = &hookBox;
      hookFixture.density = 0.3f;
      hookFixture.filter.maskBits = 0;
      hook->CreateFixture(&hookFixture);
      def.position.Set(x, 0.0f);
      b2Body* girder = w->CreateBody(&def);
      girder->CreateFixture(&girderBox, 0.8f);
      b2compat::createDistanceJoint(w, fixed, hook, b2Vec2(x, 17), b2Vec2(x, 3), 0, 0, false);
      b2compat::createDistanceJoint(w, hook, girder, b2Vec2(x, 3), b2Vec2(x - 0.9f, 0), 0, 0, false);
      b2compat::createDistanceJoint(w, hook, girder, b2Vec2(x, 3), b2Vec2(x + 0.9f, 0), 0, 0, false);
      girder->ApplyAngularImpulse(58.5f, true);
    }
    for (int i = 0; i < 10; ++i) world.step(Scene::kStep);
  }
  b2compat::World world;
};

void BM_BareBox2dStepHookRigs(benchmark::State& state) {
  HookRigs rigs(static_cast<int>(state.range(0)));
  for (auto _ : state) rigs.world.world()->Step(Scene::kStep, 8, 3);
}

void BM_AdapterStepHookRigs(benchmark::State& state) {
  HookRigs rigs(static_cast<int>(state.range(0)));
  for (auto _ : state) rigs.world.step(Scene::kStep);
}

BENCHMARK(BM_BareBox2dStep)->Arg(100)->Arg(300);
BENCHMARK(BM_AdapterStep)->Arg(100)->Arg(300);
BENCHMARK(BM_SpringRefreshOnly)->Arg(100)->Arg(300);
BENCHMARK(BM_BareBox2dStepHookRigs)->Arg(3)->Arg(30);
BENCHMARK(BM_AdapterStepHookRigs)->Arg(3)->Arg(30);

}  // namespace
