#version 130
// Soft edge of 3D text: one pass of the separable blur over the template's
// picture. The centre and each pair of taps on either side along x
// (horzPass 1) or y (horzPass 0), offsets in fractions of the target and
// weights summing to 1 over the centre and both sides. Only the coverage
// matters for the border, so every channel carries the blurred alpha.
uniform sampler2D sourceTex;
uniform sampler2D depthTex;
uniform float weights[5];
uniform float offsets[5];
uniform int samples;
uniform int horzPass;

out vec4 OutputFragColor;

void main()
{
    vec2 at = gl_TexCoord[0].st;
    vec2 axis = horzPass == 1 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    float sum = texture(sourceTex, at).a * weights[0];
    for (int k = 1; k < samples; ++k) {
        vec2 step = axis * offsets[k];
        sum += weights[k] * (texture(sourceTex, at + step).a + texture(sourceTex, at - step).a);
    }
    OutputFragColor = vec4(sum, sum, sum, sum);
}
