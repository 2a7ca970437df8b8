#pragma once
// Some game state is settled while a frame is drawn: a physics sprite takes
// its body's place when its transform is computed, and the run reads those
// places back (camera, distance, culling). A frame whose drawing step is
// skipped gets the same settling here, following the drawing walk's rules
// (visible nodes only, the shown scene of a transition, batched sprites only
// when dirty or their parent moved), so a run plays the same whether or not
// its frames are drawn.
namespace cocos2d {
class CCNode;
}

namespace autoplay {

void settleDrawState(cocos2d::CCNode* root);

}  // namespace autoplay
