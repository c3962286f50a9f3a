#version 130
// A masked object composited onto the frame: its picture (source_tex, what it
// drew into the mask target's third attachment) keeps the part its layers'
// masks let through. layer holds the object's layer bits; each layer's
// channel holds 1 - the coverage of its masks (layers_1to4 on unit 0,
// layers_5to8 on unit 2): a plain mask lets through what it covers, an
// inverted one (inverts_1to4, inverts_5to8) what it does not.

uniform sampler2D layers_1to4;
uniform sampler2D depth_tex;
uniform sampler2D layers_5to8;
uniform sampler2D source_tex;
uniform ivec4 inverts_1to4;
uniform ivec4 inverts_5to8;
uniform int layer;

out vec4 OutputFragColor;

float Through(float uncovered, int inverted)
{
    return inverted != 0 ? uncovered : 1.0 - uncovered;
}

void main()
{
    vec2 at = gl_TexCoord[0].st;
    vec4 source = texture(source_tex, at);
    vec4 first = texture(layers_1to4, at);
    vec4 second = texture(layers_5to8, at);
    float keep = 1.0;
    for (int i = 0; i < 4; ++i) {
        if ((layer & (1 << i)) != 0)
            keep *= Through(first[i], inverts_1to4[i]);
        if ((layer & (1 << (i + 4))) != 0)
            keep *= Through(second[i], inverts_5to8[i]);
    }
    OutputFragColor = vec4(source.rgb, source.a * keep);
}
