// veltrax-autoplay: plays one run headless from a key script and prints one
// JSON line. Exit status 0 when the run reached its end, 1 when it failed
// (frame cap, start-up), 2 on bad options.
#include <cstdio>
#include <string>

#include "AutoplayOptions.h"
#include "AutoplaySession.h"
#include "gl/CCQuadBatcher.h"

int main(int argc, char** argv) {
  autoplay::Options options;
  std::string error;
  bool help = false;
  if (!autoplay::parseCommandLine(argc - 1, argv + 1, &options, &error, &help)) {
    std::fprintf(stderr, "veltrax-autoplay: %s\n%s", error.c_str(), autoplay::usageText());
    return 2;
  }
  if (help) {
    std::fputs(autoplay::usageText(), stdout);
    return 0;
  }
  autoplay::Summary summary;
  {
    autoplay::Session session(options);
    summary = session.play();
    if (summary.error.empty()) summary.error = session.damageError();
    if (summary.error.empty()) summary.error = session.stillCopyError();
    if (options.checkDamage) {
      const auto& frames = session.damageFrames();
      std::fprintf(stderr, "autoplay: damage check: %d frames drawn whole, %d in a box, %d not drawn\n", frames.whole,
                   frames.box, frames.none);
    }
    if (options.checkStillCopies) {
      const cocos2d::CCQuadBatcher& batcher = cocos2d::CCQuadBatcher::sharedBatcher();
      std::fprintf(stderr, "autoplay: still copy check: %d frames compared, %lld copies made, %lld quads drawn from copies\n",
                   session.stillCopyFrames(), batcher.stillCopiesMade(), batcher.quadsDrawnFromCopies());
    }
  }
  std::printf("%s\n", summary.toJson().c_str());
  std::fflush(stdout);
  return summary.failed() ? 1 : 0;
}
