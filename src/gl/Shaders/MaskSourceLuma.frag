#version 130
// Luminance mask sources: as MaskSource, with the coverage taken from the
// brightness of the source's colour (times its texture when it has one),
// weighted by its alpha.

uniform ivec4 layer_1to4_key;
uniform ivec4 layer_5to8_key;
uniform int hasTexture;
uniform sampler2D source_texture;

out vec4 mask_surface_1;
out vec4 mask_surface_2;

void main()
{
    vec4 colour = gl_Color;
    if (hasTexture != 0)
        colour *= texture(source_texture, gl_TexCoord[0].st);
    float coverage = dot(colour.rgb, vec3(0.2126, 0.7152, 0.0722)) * colour.a;
    vec4 uncovered = vec4(1.0 - clamp(coverage, 0.0, 1.0));
    mask_surface_1 = max(vec4(layer_1to4_key), uncovered);
    mask_surface_2 = max(vec4(layer_5to8_key), uncovered);
}
