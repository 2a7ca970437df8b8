// Silhouette mode: any terrain or surface picture drawn as solid black,
// keeping its shape (alpha). Shared by the surface and the section programs.
varying vec2 v_texCoord;

void main()
{
    float a = texture2D(CC_Texture0, v_texCoord).a;
    gl_FragColor = vec4(0.0, 0.0, 0.0, a);
}
