#pragma once
// What the run benchmarks share: the process's CPU clock (the rasteriser's
// threads included, which a busy machine disturbs far less than wall time)
// and the test for a run in progress, whose frames alone are timed.
#include <time.h>

#include "cocos2d.h"
#include "gameplay/GameLayer.h"

namespace bench_support {

// CPU seconds of the whole process so far. Reading it is a system call that
// walks every thread, so benchmarks read it once per stretch of frames.
inline double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The run's own scene shows (its fade-in is over) and its result panel does
// not.
inline bool runInProgress(GameLayer* layer) {
  if (!layer || layer->runOver) return false;
  cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
  cocos2d::CCScene* running = director->getRunningScene();
  return !director->getNextScene() && running && running->getNodeType() != cocos2d::kCCNodeTypeTransitionScene;
}

}  // namespace bench_support
