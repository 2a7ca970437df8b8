// Ceiling fill of a track section: the z = 0 vertex is stretched up to the
// top edge given in u_terrainBottom.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_terrainBottom;

varying vec2 v_texCoord;
varying float v_depth;

const float kTextureScale = 10.0;

void main()
{
    float lift = (1.0 - a_position.z) * (u_terrainBottom - a_position.y);
    float y = a_position.y + lift;
    v_texCoord = vec2(a_texCoord.x, -y / kTextureScale);
    v_depth = lift;
    gl_Position = CC_MVPMatrix * vec4(a_position.x, y, 0.0, 1.0);
}
