// Ground fill: the tiled ground picture, darkening with depth below the line.
varying vec2 v_texCoord;
varying float v_depth;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    float shade = 1.0 - 0.45 * clamp(v_depth / 14.0, 0.0, 1.0);
    gl_FragColor = vec4(c.rgb * shade, 1.0);
}
