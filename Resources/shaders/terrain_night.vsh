// Ground fill at night; passes the world position on for the head lamp.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_terrainBottom;

varying vec2 v_texCoord;
varying vec2 v_world;
varying float v_depth;

const float kTextureScale = 10.0;

void main()
{
    float drop = (1.0 - a_position.z) * (a_position.y - u_terrainBottom);
    vec4 p = vec4(a_position.x, a_position.y - drop, 0.0, 1.0);
    v_texCoord = vec2(a_texCoord.x, -(a_texCoord.y - drop / kTextureScale));
    v_world = p.xy;
    v_depth = drop;
    gl_Position = CC_MVPMatrix * p;
}
