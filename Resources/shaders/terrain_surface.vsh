// Surface strip along the terrain line (grass, sand, snow...). Of each pair
// the z = 1 vertex becomes the top of the strip and the z = 0 vertex its
// bottom. The surface picture has its ground line a quarter of the way down,
// so blades and stones stick out above the physical line.
//   u_textureScale      strip height factor (1.0 = kStripHeight world units)
//   u_heightOffset      moves the strip up or down, in world units (a strip
//                       height grows with u_textureScale; the offset does not)
//   u_textureWidthScale terrain repeats (10 units) per surface picture width
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_textureScale;
uniform float u_heightOffset;
uniform float u_textureWidthScale;

varying vec2 v_texCoord;

const float kStripHeight = 1.25;
const float kAboveLine = 0.25;

void main()
{
    float h = kStripHeight * u_textureScale;
    float y = a_position.y + (u_heightOffset + h * (a_position.z - (1.0 - kAboveLine)));
    v_texCoord = vec2(a_texCoord.x / max(u_textureWidthScale, 0.001), 1.0 - a_position.z);
    gl_Position = CC_MVPMatrix * vec4(a_position.x, y, 0.0, 1.0);
}
