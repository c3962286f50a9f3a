#version 120
// The quality filter of 3D templates, four taps: the picture of the filter
// target (unit 0) is smoothed over the four half-pixel diagonals, as much as
// its alpha map (unit 1) asks, and keeps the target's depth (unit 2). The
// picture is premultiplied, so the taps are averaged as they are.

uniform sampler2D picture;
uniform sampler2D alpha_tex;
uniform sampler2D depth_tex;
uniform float halfx;
uniform float halfy;

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec4 centre = texture2D(picture, st);
    vec4 smoothed = (texture2D(picture, st + vec2(-halfx, -halfy)) + texture2D(picture, st + vec2(halfx, -halfy))
                     + texture2D(picture, st + vec2(-halfx, halfy)) + texture2D(picture, st + vec2(halfx, halfy)))
        * 0.25;
    float strength = clamp(texture2D(alpha_tex, st).a, 0.0, 1.0);
    gl_FragColor = mix(centre, smoothed, strength) * gl_Color;
    gl_FragDepth = texture2D(depth_tex, st).r;
}
