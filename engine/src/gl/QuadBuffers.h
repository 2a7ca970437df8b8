#pragma once
// Engine-internal: the buffer objects textured quads are drawn from.
namespace cocos2d {

// A new frame begins: vertex buffers used by the last one may be written again.
void ccQuadBuffersBeginFrame();

}  // namespace cocos2d
