// Cloth strip; u_param (0..0.42) is how much mud it has picked up, more
// towards its lower edge.
uniform float u_param;

varying vec2 v_texCoord;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float m = clamp(u_param * (0.5 + v_texCoord.y * 1.5), 0.0, 1.0);
    vec3 mud = vec3(0.36, 0.25, 0.14) * c.a;
    gl_FragColor = vec4(mix(c.rgb, mud, m), c.a);
}
