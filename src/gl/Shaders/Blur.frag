#version 120
// Glow: one blur pass over the 256 x 256 glow buffer (a 3 x 3 binomial
// kernel with its taps two texels apart, so that the passes spread far).
uniform sampler2D sourceTex;
const float texel = 2.0 / 256.0;
void main()
{
    vec2 at = gl_TexCoord[0].st;
    vec4 sum = vec4(0.0);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            float weight = (2.0 - abs(float(dx))) * (2.0 - abs(float(dy)));
            sum += weight * texture2D(sourceTex, at + vec2(float(dx), float(dy)) * texel);
        }
    }
    gl_FragColor = sum / 16.0;
}
