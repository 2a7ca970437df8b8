// Neon glow over the rendered world. u_params:
//   x  glow level (pulses with the music),
//   y  a small sampling step (2 pixels),
//   z  strength of the wide halo,
//   w  the wide sampling step (grows with the level).
uniform vec4 u_params;

varying vec2 v_texCoord;

vec4 ring(vec2 uv, float r)
{
    vec4 s = texture2D(CC_Texture0, uv + vec2(r, 0.0));
    s += texture2D(CC_Texture0, uv - vec2(r, 0.0));
    s += texture2D(CC_Texture0, uv + vec2(0.0, r));
    s += texture2D(CC_Texture0, uv - vec2(0.0, r));
    s += texture2D(CC_Texture0, uv + vec2(r, r) * 0.7071);
    s += texture2D(CC_Texture0, uv - vec2(r, r) * 0.7071);
    s += texture2D(CC_Texture0, uv + vec2(r, -r) * 0.7071);
    s += texture2D(CC_Texture0, uv - vec2(-r, r) * 0.7071);
    return s * 0.125;
}

void main()
{
    vec4 base = texture2D(CC_Texture0, v_texCoord);
    vec4 nearGlow = ring(v_texCoord, u_params.y);
    vec4 wideGlow = ring(v_texCoord, u_params.w);
    vec4 glow = nearGlow * 0.35 * u_params.x + wideGlow * u_params.z * 1.6;
    gl_FragColor = clamp(base + glow, 0.0, 1.0);
}
