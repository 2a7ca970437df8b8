// Surface strip hanging below a ceiling line: the mirror of the ground strip.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_textureScale;
uniform float u_heightOffset;

varying vec2 v_texCoord;

const float kStripHeight = 1.25;
const float kAboveLine = 0.25;
const float kWidthScale = 0.5;

void main()
{
    float h = kStripHeight * u_textureScale;
    float y = a_position.y - (u_heightOffset + h * (a_position.z - (1.0 - kAboveLine)));
    v_texCoord = vec2(a_texCoord.x / kWidthScale, 1.0 - a_position.z);
    gl_Position = CC_MVPMatrix * vec4(a_position.x, y, 0.0, 1.0);
}
