// Track-section fill tinted by the stage's colour, darker with depth.
uniform vec4 u_color;

varying vec2 v_texCoord;
varying float v_depth;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord) * u_color;
    float shade = 1.0 - 0.4 * clamp(v_depth / 14.0, 0.0, 1.0);
    gl_FragColor = vec4(c.rgb * shade, c.a);
}
