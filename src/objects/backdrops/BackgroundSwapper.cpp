/*
 * Fades one set of backdrop pictures out and another in as the distance to a new season shrinks.
 * The first update within range calls start, which picks the incoming and outgoing sides from a
 * run-wide counter, loads the new pictures into the hidden side and remembers the parallax nodes.
 * Later updates only set opacities from the distance. The node pointers are plain ones, so update
 * must not run once the sky has dropped those nodes.
 */
#include "objects/backdrops/BackgroundSwapper.h"

#include <algorithm>

#include "objects/LevelGlobals.h"
#include "objects/backdrops/RunBackdrop.h"
#include "world/Stage.h"
#include "world/backdrops/NewParallax.h"
#include "world/backdrops/Parallax.h"
#include "world/backdrops/Sky.h"

using namespace cocos2d;

namespace {

// Both kinds of parallax share the tag range (a layer at 88 + 1 carries the
// single backdrop's spare tag), so a child counts only when it is of the
// kind asked for.
template <class T>
T* childOfKind(CCNode* parent, int tag) {
  // A null parent or no match gives null, which the callers treat as that backdrop not being
  // there.
  CCArray* children = parent ? parent->getChildren() : nullptr;
  if (!children) return nullptr;
  for (unsigned i = 0; i < children->count(); ++i) {
    auto* node = dynamic_cast<CCNode*>(children->objectAtIndex(i));
    if (!node || node->getTag() != tag) continue;
    if (auto* found = dynamic_cast<T*>(node)) return found;
  }
  return nullptr;
}

void setSkyAlpha(Sky* sky, int index, float alpha) {
  std::vector<SkyLayer>& layers = sky->getLayers();
  if (index < 0 || static_cast<std::size_t>(index) >= layers.size()) {
    CCLog("Season swap: the sky has no layer %d", index);
    return;
  }
  layers[static_cast<std::size_t>(index)].color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

BackgroundSwapper::BackgroundSwapper(int blockIndex, const char* skyTextureName, WorldHost* owner,
                                     float swapDistance)
    : owner(owner), blockIndex(blockIndex), skyTextureName(skyTextureName ? skyTextureName : ""),
      swapDistance(swapDistance) {}

BackgroundSwapper::~BackgroundSwapper() = default;

std::uint8_t BackgroundSwapper::fadeOpacity(float x) {
  const float value = x * 255.0f;
  if (value > 255.0f) return 255;
  return static_cast<std::uint8_t>(std::max(0.0f, value));
}

void BackgroundSwapper::update(float distance) {
  // Beyond the swap distance nothing is touched, even after the start, so a fade under way holds
  // its last values.
  if (distance > swapDistance) return;
  if (!started) {
    start();
    started = true;
  }
  // At a quarter of the swap distance t is 0.75, so the new side gets opacity 191 and the old one
  // 63. A swap distance of zero goes straight to the new season instead of dividing by zero.
  const float t = swapDistance > 0.0f ? 1.0f - distance / swapDistance : 1.0f;
  const std::uint8_t out = fadeOpacity(1.0f - t);
  const std::uint8_t in = fadeOpacity(t);
  if (outgoingParallax && incomingParallax) {
    outgoingParallax->setLayerOpacity(out);
    incomingParallax->setLayerOpacity(in);
  }
  // Both lists are filled in pairs, so one index serves both.
  for (std::size_t i = 0; i < incomingLayers.size(); ++i) {
    outgoingLayers[i]->setLayerOpacity(out);
    incomingLayers[i]->setLayerOpacity(in);
  }
  if (Sky* sky = runSkyOf(owner)) {
    setSkyAlpha(sky, outgoingSkyLayer, 1.0f - t);
    setSkyAlpha(sky, incomingSkyLayer, t);
  }
}

void BackgroundSwapper::start() {
  // With the counter at 1, sky layer 1 and the nodes tagged 89 and from 99 come in while layer 0
  // and those from 88 go out; at 2 the roles are reversed.
  const int parity = backgroundSwapCount % 2;
  const bool evenSwap = parity == 1;  // the first swap of a run
  incomingSkyLayer = parity;
  outgoingSkyLayer = 1 - parity;
  Sky* sky = runSkyOf(owner);
  Stage* stage = runStageOf(owner);
  if (sky) {
    // Hidden first, so the change of picture does not show.
    setSkyAlpha(sky, incomingSkyLayer, 0.0f);
    if (incomingSkyLayer >= 0 && static_cast<std::size_t>(incomingSkyLayer) < sky->getLayers().size())
      sky->setLayerTexture(static_cast<std::size_t>(incomingSkyLayer), skyTextureName.c_str());
  }
  incomingParallax = childOfKind<Parallax>(sky, evenSwap ? kParallaxSwapTag : kParallaxTag);
  if (incomingParallax) {
    incomingParallax->setLayerOpacity(0);
    if (stage) incomingParallax->setTexture(stage->getSceneryTexture(blockIndex, 0));
  }
  outgoingParallax = childOfKind<Parallax>(sky, evenSwap ? kParallaxTag : kParallaxSwapTag);
  collectParallaxLayers(sky, evenSwap);
  // Raised once per swapper, after the parity was read, so the next swapper fades back into the
  // side hidden by this one.
  backgroundSwapCount += 1;
}

void BackgroundSwapper::collectParallaxLayers(CCNode* sky, bool evenSwap) {
  Stage* stage = runStageOf(owner);
  if (!stage || !sky) return;
  const int incomingBase = evenSwap ? kLayerSwapTag : kLayerTag;
  const int outgoingBase = evenSwap ? kLayerTag : kLayerSwapTag;
  const int count = stage->getBackgroundLayerCount();
  for (int i = 0; i < count; ++i) {
    NewParallax* incoming = childOfKind<NewParallax>(sky, incomingBase + i);
    NewParallax* outgoing = childOfKind<NewParallax>(sky, outgoingBase + i);
    // A layer without its counterpart is left as it is, which keeps the two lists equally long.
    if (!incoming || !outgoing) continue;
    incoming->setLayerOpacity(0);
    incoming->setTexture(stage->getSceneryTexture(blockIndex, i));
    incomingLayers.push_back(incoming);
    outgoingLayers.push_back(outgoing);
  }
}
