#pragma once
// Picture choice for the north-pole components: the low-resolution tier
// asks for a "lowres-" picture with its own scale; where none was shipped
// the normal picture keeps its normal scale, so the size on screen holds.
#include <string>

namespace northpole {

bool lowResolutionTier();

struct Picture {
  std::string file;
  float scale = 1.0f;
};
Picture choosePicture(bool lowResolution, const char* file, float scale, float lowScale);

}  // namespace northpole
