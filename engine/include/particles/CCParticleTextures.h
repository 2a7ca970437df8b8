#pragma once
// Built-in particle pictures, made in code and kept in the texture cache:
// a soft white disc (emitters whose file names no usable texture) and a
// snowflake disc (snow until a texture is set). Premultiplied.
namespace cocos2d {

class CCTexture2D;

CCTexture2D* ccParticleSoftDiscTexture();
CCTexture2D* ccParticleSnowflakeTexture();

}  // namespace cocos2d
