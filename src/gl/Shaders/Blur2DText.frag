#version 120
#extension GL_ARB_texture_rectangle : enable
// Text window edge: one blur pass at the window's pixel size (a 3 x 3
// binomial kernel on a rectangle texture), scaled by the strength.
uniform sampler2DRect sourceTex;
uniform float Strength;
void main()
{
    vec2 at = gl_TexCoord[0].st;
    vec4 sum = vec4(0.0);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            float weight = (2.0 - abs(float(dx))) * (2.0 - abs(float(dy)));
            sum += weight * texture2DRect(sourceTex, at + vec2(float(dx), float(dy)));
        }
    }
    gl_FragColor = clamp(sum / 16.0 * Strength, 0.0, 1.0) * gl_Color;
}
