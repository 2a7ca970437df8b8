#pragma once
// Start-up measuring (tools/measure-startup): with VELTRAX_FRAME_TRACE naming
// a file, the director appends one line per event, stamped with the
// monotonic clock in seconds: "<t> frame 1" for the first drawn frame and
// "<t> scene <class> <class of each child>" whenever the running scene changes.
// Without the variable nothing is written and nothing is measured.
namespace cocos2d {

class CCScene;

void traceFirstFrameDrawn();
void traceSceneShown(CCScene* scene);

}  // namespace cocos2d
