// Chain track links; the inner edge lies in the shadow of the hull, so it
// is shaded darker. u_params.x (0..0.5) cakes them with mud as the vehicle
// ploughs through the mud pool.
uniform vec3 u_params;

varying vec2 v_texCoord;
varying float v_inner;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    vec3 mud = vec3(0.36, 0.25, 0.14) * c.a;
    vec3 rgb = mix(c.rgb, mud, clamp(u_params.x, 0.0, 1.0));
    gl_FragColor = vec4(rgb * (1.0 - 0.45 * clamp(v_inner, 0.0, 1.0)), c.a);
}
