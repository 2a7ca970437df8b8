// Chain track band around the wheels, in the band's own coordinates. The
// position's z is not a depth but the side flag: 1 on the inner edge, 0 on
// the outer; the band itself is drawn flat.
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying vec2 v_texCoord;
varying float v_inner;

void main()
{
    v_texCoord = a_texCoord;
    v_inner = a_position.z;
    gl_Position = CC_MVPMatrix * vec4(a_position.xy, 0.0, 1.0);
}
