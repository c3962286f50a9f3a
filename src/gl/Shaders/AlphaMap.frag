#version 120
// A movie with a matte movie beside it: the colour of the movie's frame
// (RGBMap, the active texture unit) with the brightness of the matte's frame
// (AlphaMap, the unit above) as its alpha, tinted by the object's colour.
uniform sampler2D RGBMap;
uniform sampler2D AlphaMap;

void main()
{
    vec3 colour = texture2D(RGBMap, gl_TexCoord[0].xy).rgb;
    float coverage = dot(texture2D(AlphaMap, gl_TexCoord[0].xy).rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(colour, coverage) * gl_Color;
}
