// Ceiling surface strip, a little darker than the ground's.
varying vec2 v_texCoord;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(c.rgb * 0.8, c.a);
}
