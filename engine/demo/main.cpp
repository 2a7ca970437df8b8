// The engine demo program: a few screens that exercise the engine on its own.
//
//   veltrax-demo [--screen title|list|sprites]    window, 1280x720
//   veltrax-demo --headless WxH [--frames N] [--screenshot out.png] [--screen ...]
//                                            off-screen run (CI, screenshots)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DemoApp.h"
#include "Navigation.h"
#include "audio/SimpleAudioEngine.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "director/CCEGLView.h"
#include "host/HeadlessHost.h"
#include "host/SdlWindowHost.h"
#include "textures/CCImage.h"

using namespace cocos2d;

namespace {

struct Options {
  bool headless = false;
  int width = 1280;
  int height = 720;
  int frames = 60;
  std::string screenshot;
  veltrax_demo::Screen screen = veltrax_demo::Screen::Title;
};

// Both numbers must convert and be positive: "640x480" gives 640 and 480, while "640" stops after
// one conversion and is refused. The outputs may already be changed on failure, so callers must
// not use them then.
bool parseSize(const char* text, int* width, int* height) {
  return std::sscanf(text, "%dx%d", width, height) == 2 && *width > 0 && *height > 0;
}

// Walks the arguments once, each option taking its value with ++i. An option given last, without a
// value, matches no branch and ends in the final else, like an unknown one. When an option is
// repeated, the later value wins.
bool parseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless" && hasValue) {
      options->headless = true;
      if (!parseSize(argv[++i], &options->width, &options->height)) return false;
    } else if (arg == "--frames" && hasValue) {
      options->frames = std::atoi(argv[++i]);
      if (options->frames < 1) return false;
    } else if (arg == "--screenshot" && hasValue) {
      options->screenshot = argv[++i];
    } else if (arg == "--screen" && hasValue) {
      if (!veltrax_demo::screenFromName(argv[++i], &options->screen)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool savePng(const std::string& path, int width, int height, const std::vector<unsigned char>& bottomUp) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> topDown(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // OpenGL returns the bottom row first while image files start at the top, so rows are copied
    // in reverse: at height 720, output row 0 comes from input row 719.
    std::memcpy(&topDown[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(height - 1 - y) * row],
                row);
  }
  cocos2d::CCImage image;
  return image.initWithImageData(topDown.data(), static_cast<int>(topDown.size()), cocos2d::CCImage::kFmtRawData,
                                 width, height) &&
         image.saveToFile(path.c_str());
}

int runHeadless(veltrax_demo::DemoApp& app, const Options& options) {
  std::string error;
  auto context = HeadlessGLContext::create(options.width, options.height, &error);
  if (!context) {
    std::fprintf(stderr, "veltrax: no off-screen GL context: %s\n", error.c_str());
    return 1;
  }
  int status = 0;
  {
    // The context is created outside this block, so it outlives the view and is still there while
    // the director and the pool below are torn down.
    CCEGLView view;
    view.setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    if (app.run() != 0) {
      status = 1;
    } else {
      // Each frame advances a fixed 1/60 s whatever the real speed, so the default 60 frames cover
      // one second of demo time and runs are repeatable.
      for (int i = 0; i < options.frames; ++i) CCDirector::sharedDirector()->drawFrame(1.0 / 60.0);
      if (!options.screenshot.empty() &&
          !savePng(options.screenshot, options.width, options.height, context->readPixels())) {
        std::fprintf(stderr, "veltrax: cannot write %s\n", options.screenshot.c_str());
        status = 1;
      }
    }
    // Reached after a failed start or screenshot too, so every path past context creation cleans
    // up.
    CCDirector::purgeSharedDirector();
    CCPoolManager::sharedPoolManager()->pop();
  }
  return status;
}

}  // namespace

// Exit status is 2 for a bad command line; a headless run gives 1 on failure and 0 on success.
int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: veltrax [--screen title|list|sprites] [--headless WxH [--frames N] [--screenshot out.png]]\n");
    return 2;
  }
  veltrax_demo::DemoApp app(options.screen);
  int status = 0;
  if (options.headless) {
    status = runHeadless(app, options);
  } else {
    WindowHostOptions window;
    // Only --headless changes the size, so a window opens at the 1280x720 defaults.
    window.width = options.width;
    window.height = options.height;
    status = runWindowHost(app, window);
  }
  CocosDenshion::SimpleAudioEngine::end();
  return status;
}
