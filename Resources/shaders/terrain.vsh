// Ground fill below the terrain line. Every point arrives as a pair: the
// surface vertex (z = 1) and its partner (z = 0), which is dropped to the
// bottom edge of the screen so the fill always reaches it.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform float u_terrainBottom;

varying vec2 v_texCoord;
varying float v_depth;

const float kTextureScale = 10.0; // world units per texture repeat

void main()
{
    float drop = (1.0 - a_position.z) * (a_position.y - u_terrainBottom);
    vec4 p = vec4(a_position.x, a_position.y - drop, 0.0, 1.0);
    // Texture v runs downwards in the image, so flip it to keep rocks upright.
    v_texCoord = vec2(a_texCoord.x, -(a_texCoord.y - drop / kTextureScale));
    v_depth = drop;
    gl_Position = CC_MVPMatrix * p;
}
