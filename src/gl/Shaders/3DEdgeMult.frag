#version 130
// Soft edge of 3D text: the blurred coverage (sourceTex, unit 0) times the
// border's gradient (imageTex, unit 1). Strength raises the coverage, so a
// larger strength gives a thicker, more opaque border; the result is
// straight colour for the scene's alpha blending.
uniform sampler2D sourceTex;
uniform sampler2D imageTex;
uniform sampler2D depthTex;
uniform float Strength;

out vec4 OutputFragColor;

void main()
{
    float coverage = clamp(texture(sourceTex, gl_TexCoord[0].st).a * Strength, 0.0, 1.0);
    vec4 gradient = texture(imageTex, gl_TexCoord[1].st);
    OutputFragColor = vec4(gradient.rgb, gradient.a * coverage);
}
