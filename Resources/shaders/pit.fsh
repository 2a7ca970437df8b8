// Liquid in a pit: the picture drifts sideways with t (half speed) and
// ripples with t2 (full speed); both are phases in 0..1.
uniform float t;
uniform float t2;

varying vec2 v_texCoord;

void main()
{
    float ripple = sin((v_texCoord.y * 3.0 + t2) * 6.2831853) * 0.03;
    vec2 uv = vec2(v_texCoord.x + t + ripple, v_texCoord.y + sin((v_texCoord.x + t2) * 6.2831853) * 0.02);
    vec4 c = texture2D(CC_Texture0, uv);
    float shine = 0.12 * clamp(1.0 - v_texCoord.y * 8.0, 0.0, 1.0);
    gl_FragColor = vec4(c.rgb + shine * c.a, c.a);
}
