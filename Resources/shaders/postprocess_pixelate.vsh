// Full-screen quad of the post-processing layer.
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying vec2 v_texCoord;

void main()
{
    v_texCoord = a_texCoord;
    gl_Position = CC_MVPMatrix * a_position;
}
