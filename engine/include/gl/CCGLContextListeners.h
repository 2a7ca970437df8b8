#pragma once
// Engine objects that hold GL names join this registry so a lost context
// can be rebuilt behind them: first every member forgets its names (the old
// context is gone, deleting them would hit objects of the new one), then the
// members re-create theirs in phase order, so textures exist before the
// render targets that draw into them.
#include <functional>

namespace cocos2d {

enum class CCGLRebuildPhase {
  Textures = 0,       // re-upload pixels, re-apply parameters
  Programs = 1,       // rebuild the built-in programs
  Buffers = 2,        // vertex / index buffers
  RenderTargets = 3,  // framebuffers of render textures
  Content = 4,        // anything drawn from the above (labels, game-side caches)
};

// Joins the registry for its lifetime. Non-copyable; the callbacks run on
// the game thread with the new context current.
class CCGLContextListener {
 public:
  CCGLContextListener(CCGLRebuildPhase phase, std::function<void()> forgetNames,
                      std::function<void()> recreate);
  ~CCGLContextListener();
  CCGLContextListener(const CCGLContextListener&) = delete;
  CCGLContextListener& operator=(const CCGLContextListener&) = delete;

  CCGLRebuildPhase phase() const { return m_phase; }
  void forgetNames() const;
  void recreate() const;

 private:
  CCGLRebuildPhase m_phase;
  std::function<void()> m_forgetNames;
  std::function<void()> m_recreate;
};

// Every listener forgets its GL names (nothing is deleted).
void ccGLForgetAllNames();
// Every listener re-creates its GL objects, phase by phase in order of joining.
void ccGLRecreateAll();
// Listeners alive now (tests).
unsigned int ccGLContextListenerCount();

// Counts rebuilt contexts; GL names remembered under an older generation
// belong to a context that no longer exists.
unsigned int ccGLContextGeneration();
void ccGLAdvanceContextGeneration();

}  // namespace cocos2d
