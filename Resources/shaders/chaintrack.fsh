// Chain track links; u_params.x (0..0.5) cakes them with mud as the
// vehicle ploughs through the mud pool.
uniform vec3 u_params;

varying vec2 v_texCoord;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    vec3 mud = vec3(0.36, 0.25, 0.14) * c.a;
    gl_FragColor = vec4(mix(c.rgb, mud, clamp(u_params.x, 0.0, 1.0)), c.a);
}
