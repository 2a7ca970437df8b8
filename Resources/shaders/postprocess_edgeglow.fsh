// Neon edge glow on a sprite: where the picture's alpha changes within
// u_params (a step in texture units per axis) a cyan rim lights up.
uniform vec2 u_params;

varying vec2 v_texCoord;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float around = texture2D(CC_Texture0, v_texCoord + vec2(u_params.x, 0.0)).a;
    around = max(around, texture2D(CC_Texture0, v_texCoord - vec2(u_params.x, 0.0)).a);
    around = max(around, texture2D(CC_Texture0, v_texCoord + vec2(0.0, u_params.y)).a);
    around = max(around, texture2D(CC_Texture0, v_texCoord - vec2(0.0, u_params.y)).a);
    float edge = clamp(around - c.a * 0.6, 0.0, 1.0);
    vec3 rim = vec3(0.2, 0.95, 1.0) * edge;
    gl_FragColor = vec4(c.rgb * 0.35 + rim, max(c.a, edge));
}
