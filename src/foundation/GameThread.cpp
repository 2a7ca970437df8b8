/*
 * Moves the callable into the platform's queue and returns its answer.
 */
#include "foundation/GameThread.h"

#include <utility>

#include "platform/Dispatcher.h"

bool runOnGameThread(std::function<void()> work) {
  return platform::gameThreadQueue().post(std::move(work));
}
