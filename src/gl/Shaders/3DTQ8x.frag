#version 120
// The quality filter of 3D templates, eight taps: the picture of the filter
// target (unit 0) is smoothed over the four half-pixel diagonals and the
// four whole-pixel neighbours, as much as its alpha map (unit 1) asks, and
// keeps the target's depth (unit 2). The picture is premultiplied, so the
// taps are averaged as they are.

uniform sampler2D picture;
uniform sampler2D alpha_tex;
uniform sampler2D depth_tex;
uniform float halfx;
uniform float halfy;

void main()
{
    vec2 st = gl_TexCoord[0].st;
    vec2 px = vec2(2.0 * halfx, 0.0);
    vec2 py = vec2(0.0, 2.0 * halfy);
    vec4 centre = texture2D(picture, st);
    vec4 diagonals = texture2D(picture, st + vec2(-halfx, -halfy)) + texture2D(picture, st + vec2(halfx, -halfy))
        + texture2D(picture, st + vec2(-halfx, halfy)) + texture2D(picture, st + vec2(halfx, halfy));
    vec4 neighbours = texture2D(picture, st - px) + texture2D(picture, st + px) + texture2D(picture, st - py)
        + texture2D(picture, st + py);
    vec4 smoothed = diagonals * 0.1875 + neighbours * 0.0625;
    float strength = clamp(texture2D(alpha_tex, st).a, 0.0, 1.0);
    gl_FragColor = mix(centre, smoothed, strength) * gl_Color;
    gl_FragDepth = texture2D(depth_tex, st).r;
}
