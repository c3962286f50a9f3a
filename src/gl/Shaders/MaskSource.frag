#version 130
// Mask sources, drawn into a frame buffer's mask target with the blend
// equation MIN over targets cleared to white. Each of the eight layers has a
// channel (layers 1 to 4 in mask_surface_1, 5 to 8 in mask_surface_2); a
// source writes 1 - coverage into the channels of its layers (key 0) and 1
// into the others (key 1), so every channel keeps 1 - the union of the
// coverage of its sources. Coverage is the alpha of the source's colour,
// times its texture's alpha when it has one (hasTexture).

uniform ivec4 layer_1to4_key;
uniform ivec4 layer_5to8_key;
uniform int hasTexture;
uniform sampler2D source_texture;

out vec4 mask_surface_1;
out vec4 mask_surface_2;

void main()
{
    float coverage = gl_Color.a;
    if (hasTexture != 0)
        coverage *= texture(source_texture, gl_TexCoord[0].st).a;
    vec4 uncovered = vec4(1.0 - coverage);
    mask_surface_1 = max(vec4(layer_1to4_key), uncovered);
    mask_surface_2 = max(vec4(layer_5to8_key), uncovered);
}
