#version 150
// MaskTarget for a multisampled mask target: each of the `samples` samples
// of the attachments is masked on its own and the results are averaged.

uniform sampler2DMS layers_1to4;
uniform sampler2DMS depth_tex;
uniform sampler2DMS layers_5to8;
uniform sampler2DMS source_tex;
uniform ivec4 inverts_1to4;
uniform ivec4 inverts_5to8;
uniform int layer;
uniform int samples;

out vec4 OutputFragColor;

float Through(float uncovered, int inverted)
{
    return inverted != 0 ? uncovered : 1.0 - uncovered;
}

void main()
{
    ivec2 at = ivec2(gl_FragCoord.xy);
    int count = max(samples, 1);
    vec4 sum = vec4(0.0);
    for (int s = 0; s < count; ++s) {
        vec4 source = texelFetch(source_tex, at, s);
        vec4 first = texelFetch(layers_1to4, at, s);
        vec4 second = texelFetch(layers_5to8, at, s);
        float keep = 1.0;
        for (int i = 0; i < 4; ++i) {
            if ((layer & (1 << i)) != 0)
                keep *= Through(first[i], inverts_1to4[i]);
            if ((layer & (1 << (i + 4))) != 0)
                keep *= Through(second[i], inverts_5to8[i]);
        }
        sum += vec4(source.rgb, source.a * keep);
    }
    OutputFragColor = sum / float(count);
}
