// Ceiling fill above a ceiling terrain line: the z = 0 partner of each point
// is lifted to the top edge of the screen (u_terrainBottom holds that edge).
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_terrainBottom;

varying vec2 v_texCoord;
varying float v_depth;

const float kTextureScale = 10.0;

void main()
{
    float lift = (1.0 - a_position.z) * (u_terrainBottom - a_position.y);
    vec4 p = vec4(a_position.x, a_position.y + lift, 0.0, 1.0);
    v_texCoord = vec2(a_texCoord.x, -(a_texCoord.y + lift / kTextureScale));
    v_depth = lift;
    gl_Position = CC_MVPMatrix * p;
}
