// Ceiling fill: the rock gets darker the further it is from the open cave.
varying vec2 v_texCoord;
varying float v_depth;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float shade = 0.85 - 0.4 * clamp(v_depth / 12.0, 0.0, 1.0);
    gl_FragColor = vec4(c.rgb * shade, 1.0);
}
