/*
 * Tier 0 counts as low resolution; only then is the prefixed file looked for, and name and scale
 * come back as a matching pair.
 */
#include "objects/northpole/NorthpoleArt.h"

#include "cocos2d.h"
#include "foundation/DisplayFacts.h"

namespace northpole {

bool lowResolutionTier() { return displayFacts().resolutionTier == 0; }

Picture choosePicture(bool lowResolution, const char* file, float scale, float lowScale) {
  if (lowResolution) {
    const std::string low = std::string("lowres-") + file;
    if (cocos2d::CCFileUtils::sharedFileUtils()->isFileExist(low)) return {low, lowScale};
  }
  return {file, scale};
}

}  // namespace northpole
