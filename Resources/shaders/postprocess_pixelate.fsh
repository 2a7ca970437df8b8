// Glitch: the world breaks into blocks with split colour channels. u_params
// as for the glow; x (0..1) drives the size of the blocks.
uniform vec4 u_params;

varying vec2 v_texCoord;

void main()
{
    float block = u_params.y * (3.0 + 14.0 * u_params.x);
    vec2 uv = (floor(v_texCoord / block) + 0.5) * block;
    float split = u_params.y * 2.0 * u_params.x;
    float r = texture2D(CC_Texture0, uv + vec2(split, 0.0)).r;
    vec4 g = texture2D(CC_Texture0, uv);
    float b = texture2D(CC_Texture0, uv - vec2(split, 0.0)).b;
    gl_FragColor = vec4(r, g.g, b, g.a);
}
