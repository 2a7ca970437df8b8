/*
 * Assembles a static sun from two blended sprites. The disc is placed first, because the glow is
 * centred from the disc's position and shown size; a missing picture ends the build early and
 * leaves a usable node with fewer children.
 */
#include "objects/backdrops/Sun.h"

#include "foundation/QZSprite.h"

using namespace cocos2d;

namespace {
// Brightens what is behind by the sprite's own alpha instead of covering it.
constexpr ccBlendFunc kSunBlend{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
}  // namespace

Sun* Sun::create(WorldHost* owner, CCNode* sky, const CCSize& size) {
  auto* node = new Sun();
  node->init();
  node->autorelease();
  node->owner = owner;
  node->sky = sky;
  node->size = size;
  node->build();
  return node;
}

Sun::~Sun() = default;

void Sun::build() {
  QZSprite* disc = QZSprite::create("sun-sprite");
  if (!disc) {
    CCLog("sun-sprite missing: the sky goes without its sun");
    return;
  }
  // Anchoring at the picture's top-right corner puts that corner exactly on the screen's corner.
  disc->setAnchorPoint(CCPoint(1.0f, 1.0f));
  disc->setPosition(CCPoint(size.width / 2.0f, size.height / 2.0f));
  disc->setScale(0.8f);
  disc->setBlendFunc(kSunBlend);
  addChild(disc);
  sun = disc;

  QZSprite* glow = QZSprite::create("sunrays");
  if (!glow) {
    CCLog("sunrays missing: the sun goes without its rays");
    return;
  }
  // On-screen size, whichever variant of the picture loaded.
  const CCSize shown = disc->normalContentSize();
  // Repeats the disc's 0.8 scale: a picture 100 wide shows as 80, so the glow sits 0.4219 * 80 =
  // 33.75 left of the corner.
  const float sunWidth = shown.width * 0.8f;
  const float sunHeight = shown.height * 0.8f;
  glow->setPosition(CCPoint(disc->getPositionX() - kDiscFromRight * sunWidth,
                            disc->getPositionY() - kDiscFromTop * sunHeight));
  glow->setScale(5.0f);
  glow->setOpacity(30);
  glow->setBlendFunc(kSunBlend);
  rays.push_back(glow);
  addChild(glow);
}
