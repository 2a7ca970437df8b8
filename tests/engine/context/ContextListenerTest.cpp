// The registry behind the context rebuild: everyone forgets before anyone
// re-creates, phases run in order, and members may leave mid-rebuild.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gl/CCGLContextListeners.h"

using namespace cocos2d;

TEST(ContextListeners, ForgetAllThenRecreateByPhase) {
  std::vector<std::string> calls;
  auto listen = [&calls](CCGLRebuildPhase phase, const std::string& name) {
    return std::make_unique<CCGLContextListener>(
        phase, [&calls, name] { calls.push_back("forget " + name); },
        [&calls, name] { calls.push_back("make " + name); });
  };
  // Counts are compared with this starting value, so listeners registered elsewhere in the process
  // do not matter.
  const unsigned int before = ccGLContextListenerCount();
  {
    auto target = listen(CCGLRebuildPhase::RenderTargets, "target");
    auto program = listen(CCGLRebuildPhase::Programs, "program");
    auto texture = listen(CCGLRebuildPhase::Textures, "texture");
    auto label = listen(CCGLRebuildPhase::Content, "label");
    auto buffer = listen(CCGLRebuildPhase::Buffers, "buffer");
    EXPECT_EQ(ccGLContextListenerCount(), before + 5);
    // Forgetting follows the order of registration, while re-creation goes by phase: textures,
    // programs, buffers, render targets, content. The listeners above are registered in a
    // different order, so the two cannot be confused.
    ccGLForgetAllNames();
    ccGLRecreateAll();
  }
  // Leaving the block destroyed the five listeners, and each destructor took its entry out of the
  // registry.
  EXPECT_EQ(ccGLContextListenerCount(), before);
  const std::vector<std::string> expected = {"forget target", "forget program", "forget texture", "forget label",
                                             "forget buffer", "make texture",   "make program",   "make buffer",
                                             "make target",   "make label"};
  EXPECT_EQ(calls, expected);
}

TEST(ContextListeners, AMemberReleasedDuringTheRebuildIsSkipped) {
  std::unique_ptr<CCGLContextListener> victim;
  int victimCalls = 0;
  // The callback refers to the variable, not to a listener, so victim can be filled in afterwards.
  // Textures come before Content, so the victim is gone before its turn.
  CCGLContextListener killer(CCGLRebuildPhase::Textures, nullptr, [&victim] { victim.reset(); });
  victim = std::make_unique<CCGLContextListener>(CCGLRebuildPhase::Content, nullptr,
                                                 [&victimCalls] { ++victimCalls; });
  ccGLRecreateAll();
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(victim, nullptr);
}
