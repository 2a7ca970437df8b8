// Sky layer: the picture tinted by the layer colour; the colour's alpha
// fades the whole layer (the texture is premultiplied).
uniform vec4 u_color;

varying vec2 v_texCoord;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(c.rgb * u_color.rgb, c.a) * u_color.a;
}
