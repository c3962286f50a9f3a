#version 130
// A mask source shown in an editing view: its picture (its colour, times its
// texture when it has one) at half its alpha, so what it masks stays visible.

uniform int hasTexture;
uniform sampler2D source_texture;

out vec4 outColor;

void main()
{
    vec4 colour = gl_Color;
    if (hasTexture != 0)
        colour *= texture(source_texture, gl_TexCoord[0].st);
    outColor = vec4(colour.rgb, colour.a * 0.5);
}
