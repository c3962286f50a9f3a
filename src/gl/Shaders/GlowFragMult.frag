#version 120
// Glow: the blurred picture added over the viewport, its alpha scaled by
// the strength.
uniform sampler2D sourceTex;
uniform float Strength;
void main()
{
    vec4 glow = texture2D(sourceTex, gl_TexCoord[0].st);
    gl_FragColor = vec4(glow.rgb, clamp(glow.a * Strength, 0.0, 1.0));
}
