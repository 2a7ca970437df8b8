// Electric ground: bands of light sweep through the rock. u_params.z is the
// phase (0..1) that the terrain advances every frame.
uniform vec3 u_params;

varying vec2 v_texCoord;
varying float v_depth;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float phase = u_params.z * 6.2831853;
    float wave = sin(v_texCoord.x * 9.0 + v_texCoord.y * 5.0 - phase)
               * sin(v_texCoord.x * 4.0 - v_texCoord.y * 7.0 + phase);
    float vein = pow(abs(wave), 12.0);
    float shade = 1.0 - 0.5 * clamp(v_depth / 14.0, 0.0, 1.0);
    vec3 glow = vec3(0.35, 1.0, 0.85) * vein * (0.6 + 0.4 * sin(phase));
    gl_FragColor = vec4(c.rgb * shade + glow * shade, 1.0);
}
