// Night ground: dark moonlit rock, lit by the driver's lamp cone. The lamp
// sits at u_lightPos (world units) and points along u_lightAngle (radians).
uniform vec2 u_lightPos;
uniform float u_lightAngle;

varying vec2 v_texCoord;
varying vec2 v_world;
varying float v_depth;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord);
    vec2 d = v_world - u_lightPos;
    float dist = length(d);
    vec2 beam = vec2(cos(u_lightAngle), sin(u_lightAngle));
    float along = dot(d, beam) / max(dist, 0.001);
    float cone = smoothstep(0.82, 0.97, along);
    float falloff = clamp(1.0 - dist / 18.0, 0.0, 1.0);
    float halo = clamp(1.0 - dist / 4.0, 0.0, 1.0) * 0.5;
    float light = max(cone * falloff, halo);
    float shade = 1.0 - 0.5 * clamp(v_depth / 10.0, 0.0, 1.0);
    vec3 ambient = c.rgb * vec3(0.22, 0.25, 0.38);
    vec3 lit = c.rgb * vec3(1.0, 0.95, 0.8) * light;
    gl_FragColor = vec4((ambient + lit) * shade, 1.0);
}
