#pragma once
// Backdrop pictures: loaded through the texture cache, retained, linear and
// repeating both ways. Null (with one log line) when the file cannot be loaded.
namespace cocos2d {
class CCTexture2D;
}

cocos2d::CCTexture2D* loadRepeatingBackdropTexture(const char* file);
