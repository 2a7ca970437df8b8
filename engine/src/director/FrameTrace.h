#pragma once
// Start-up measuring (tools/measure-startup): with VELTRAX_FRAME_TRACE naming
// a file, the director appends one line per event, stamped with the
// monotonic clock in seconds and the process's CPU time so far (all threads,
// user and system): "<t> frame 1 cpu=<s>" for the first drawn frame and
// "<t> scene cpu=<s> <class> <class of each child>" whenever the running
// scene changes. CPU time says what start-up costs on a busy machine, where
// the wall time mostly says how busy it is.
// Without the variable nothing is written and nothing is measured.
namespace cocos2d {

class CCScene;

void traceFirstFrameDrawn();
void traceSceneShown(CCScene* scene);

}  // namespace cocos2d
