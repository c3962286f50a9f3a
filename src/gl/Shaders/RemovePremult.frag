#version 120
// A premultiplied picture drawn as straight colour: each colour channel is
// divided by the alpha (a pixel without alpha becomes transparent black).

uniform sampler2D picture;

void main()
{
    vec4 c = texture2D(picture, gl_TexCoord[0].st) * gl_Color;
    gl_FragColor = c.a > 0.0 ? vec4(min(c.rgb / c.a, vec3(1.0)), c.a) : vec4(0.0);
}
