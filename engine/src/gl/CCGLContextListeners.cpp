#include "gl/CCGLContextListeners.h"

#include <algorithm>
#include <vector>

namespace cocos2d {

namespace {

// Function-local so listeners made during static initialisation find it,
// and leaked so listeners destroyed during static destruction still can.
std::vector<const CCGLContextListener*>& listeners() {
  static auto* all = new std::vector<const CCGLContextListener*>();
  return *all;
}

unsigned int g_generation = 0;

bool isRegistered(const CCGLContextListener* listener) {
  const auto& all = listeners();
  return std::find(all.begin(), all.end(), listener) != all.end();
}

}  // namespace

CCGLContextListener::CCGLContextListener(CCGLRebuildPhase phase, std::function<void()> forgetNames,
                                         std::function<void()> recreate)
    : m_phase(phase), m_forgetNames(std::move(forgetNames)), m_recreate(std::move(recreate)) {
  listeners().push_back(this);
}

CCGLContextListener::~CCGLContextListener() {
  auto& all = listeners();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CCGLContextListener::forgetNames() const {
  if (m_forgetNames) m_forgetNames();
}

void CCGLContextListener::recreate() const {
  if (m_recreate) m_recreate();
}

void ccGLForgetAllNames() {
  // A snapshot: a callback may release objects that leave the registry.
  const std::vector<const CCGLContextListener*> snapshot = listeners();
  for (const CCGLContextListener* listener : snapshot) {
    if (isRegistered(listener)) listener->forgetNames();
  }
}

void ccGLRecreateAll() {
  const std::vector<const CCGLContextListener*> snapshot = listeners();
  for (int phase = 0; phase <= static_cast<int>(CCGLRebuildPhase::Content); ++phase) {
    for (const CCGLContextListener* listener : snapshot) {
      // Registration first: a released member must not be touched at all.
      if (isRegistered(listener) && static_cast<int>(listener->phase()) == phase) listener->recreate();
    }
  }
}

unsigned int ccGLContextListenerCount() { return static_cast<unsigned int>(listeners().size()); }

unsigned int ccGLContextGeneration() { return g_generation; }

void ccGLAdvanceContextGeneration() { ++g_generation; }

}  // namespace cocos2d
