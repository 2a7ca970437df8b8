#include "foundation/AppDelegate.h"

#include "gl/CCGLProgram.h"
#include "labels/CCLabelBMFont.h"
#include "platform/Device.h"
#include "platform/MemoryLimit.h"

AppDelegate* appDelegate = nullptr;

AppDelegate::AppDelegate() { appDelegate = this; }

AppDelegate::~AppDelegate() {
  if (appDelegate == this) appDelegate = nullptr;
  for (cocos2d::CCGLProgram* program : shaderPrograms) program->release();
}

// The launch sequence, the lifecycle handlers and the music control join
// these when the loader and the shader set-up exist.
bool AppDelegate::applicationDidFinishLaunching() { return true; }
void AppDelegate::applicationDidEnterBackground() {}
void AppDelegate::applicationWillEnterForeground() {}

cocos2d::CCLabelBMFont* AppDelegate::createBitmapLabel(const char* text, float width, bool keepScale) {
  const int tier = appDelegate ? appDelegate->resolutionTier : 1;
  const float scale = appDelegate ? appDelegate->labelScale : 1.0f;
  const char* fontFile = tier == 2 ? "fonts/gamefont-hd.fnt"
                         : tier == 0 ? "fonts/gamefont_lowres.fnt"
                                     : "fonts/gamefont.fnt";
  cocos2d::CCLabelBMFont* label = cocos2d::CCLabelBMFont::create(text ? text : "", fontFile, width);
  if (!label) return nullptr;
  if (tier != 1 && !keepScale) {
    label->setAdditionalScale(scale);
    label->setScale(1.0f);
  }
  if (tier == 1 || tier == 2) {
    label->setRenderMode(3);
  } else if (!keepScale) {
    label->setRenderMode(0);
  }
  return label;
}

bool useHDAssetsFor(const std::string& deviceFamily, std::uint64_t memoryLimitBytes) {
  constexpr std::uint64_t kMiB = 1048576;
  if (deviceFamily == "Windows.Mobile") return memoryLimitBytes / kMiB > 400;
  return true;
}

bool useHDAssets() {
  const std::string family = platform::deviceFamily();
  // The memory limit is only worth measuring on a phone.
  return useHDAssetsFor(family, family == "Windows.Mobile" ? platform::appMemoryUsageLimit() : 0);
}
