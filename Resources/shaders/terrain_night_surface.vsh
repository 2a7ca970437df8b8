// Surface strip at night: the ground strip's geometry plus the world
// position for the head lamp.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_textureScale;
uniform float u_heightOffset;
uniform float u_textureWidthScale;

varying vec2 v_texCoord;
varying vec2 v_world;

const float kStripHeight = 1.25;
const float kAboveLine = 0.25;

void main()
{
    float h = kStripHeight * u_textureScale;
    float y = a_position.y + (u_heightOffset + h * (a_position.z - (1.0 - kAboveLine)));
    v_texCoord = vec2(a_texCoord.x / max(u_textureWidthScale, 0.001), 1.0 - a_position.z);
    v_world = vec2(a_position.x, y);
    gl_Position = CC_MVPMatrix * vec4(a_position.x, y, 0.0, 1.0);
}
