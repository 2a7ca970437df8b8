#pragma once
// The world of a run for benchmarks: a run layer for the selected stage and
// vehicle with the gas held, built and torn down around the timed loop.
#include "cocos2d.h"
#include "foundation/GameState.h"
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/RunEvents.h"

namespace bench_support {

// A run that holds the gas and awards nothing.
class GasHeldRun : public RunEvents {
 public:
  void awardFlip() override {}
  void awardBackFlip() override {}
  void awardLoop() override {}
  void awardNeckFlip() override {}
  void showSecretFound() override {}
  void showJumpDistance(float) override {}
  void increaseToxicLevel() override {}
  float toxicLevel() const override { return 0.0f; }
  float nitroForce() const override { return 0.0f; }
  bool isGasPressed() const override { return true; }
};

// Builds the run's world for stage and car; under `parent` when it should
// be drawn, standing alone otherwise.
class RunWorld {
 public:
  RunWorld(int stage, int car, cocos2d::CCNode* parent = nullptr) {
    selectedStageIndex = stage;
    selectedCarIndex = car;
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    layer_ = GameContentLayer::create();
    layer_->retain();
    layer_->gameLayer = &run_;
    if (parent) parent->addChild(layer_);
    layer_->onEnterTransitionDidFinish();
  }
  ~RunWorld() {
    layer_->removeFromParentAndCleanup(true);
    layer_->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  RunWorld(const RunWorld&) = delete;
  RunWorld& operator=(const RunWorld&) = delete;

  GameContentLayer* layer() const { return layer_; }
  GasHeldRun& run() { return run_; }

 private:
  GasHeldRun run_;
  GameContentLayer* layer_ = nullptr;
};

}  // namespace bench_support
