// Ground fill of a track section with custom shading: both vertices of a
// point lie on the line; the z = 0 one is stretched down to u_terrainBottom.
// The texture's u comes with the vertex; v follows the world height.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_terrainBottom;

varying vec2 v_texCoord;
varying float v_depth;

const float kTextureScale = 10.0;

void main()
{
    float drop = (1.0 - a_position.z) * (a_position.y - u_terrainBottom);
    float y = a_position.y - drop;
    v_texCoord = vec2(a_texCoord.x, -y / kTextureScale);
    v_depth = drop;
    gl_Position = CC_MVPMatrix * vec4(a_position.x, y, 0.0, 1.0);
}
