#version 130
// The soft mask's composite: the masked nodes' picture (unit 0, and their
// depth on unit 1 with _DEPTH_) drawn over the screen with an alpha that is
// 1 behind a straight line and 0 past it. The line passes through
// vCenterPoint (in units of the picture, 0.5 the middle) across vCenterDir;
// the alpha ramps over fGradWidth, a band of fBlank past the line stays
// clear, iMirror makes the mask the same on both sides of the line and
// iInvert turns it over. With _AVG_SCENE_COLOR_ the cleared part shows the
// average colour of the picture around the pixel instead of nothing,
// sampled in the four axis directions (_CARDINAL_), the four diagonals
// (_ORDINAL_) or all eight. The picture is premultiplied and so is the
// result.

uniform sampler2D sceneTex;
#ifdef _DEPTH_
uniform sampler2D sceneDepthTex;
#endif
uniform ivec2 ivRes;
uniform vec2 vCenterPoint;
uniform vec2 vCenterDir;
uniform float fGradWidth;
uniform float fBlank;
uniform int iMirror;
uniform int iInvert;

out vec4 OutputFragColor;

#ifdef _AVG_SCENE_COLOR_
vec4 AverageAround(vec2 st)
{
    vec2 step = vec2(8.0) / vec2(ivRes);
    vec4 sum = vec4(0.0);
    float count = 0.0;
#ifdef _CARDINAL_
    sum += texture(sceneTex, st + vec2(step.x, 0.0));
    sum += texture(sceneTex, st - vec2(step.x, 0.0));
    sum += texture(sceneTex, st + vec2(0.0, step.y));
    sum += texture(sceneTex, st - vec2(0.0, step.y));
    count += 4.0;
#endif
#ifdef _ORDINAL_
    sum += texture(sceneTex, st + step);
    sum += texture(sceneTex, st - step);
    sum += texture(sceneTex, st + vec2(step.x, -step.y));
    sum += texture(sceneTex, st + vec2(-step.x, step.y));
    count += 4.0;
#endif
    return sum / count;
}
#endif

void main()
{
    vec2 st = gl_FragCoord.xy / vec2(ivRes);
    float along = dot(st - vCenterPoint, vCenterDir);
    if (iMirror != 0)
        along = -abs(along);
    float past = along + fBlank;
    float alpha = fGradWidth > 0.0 ? clamp(0.5 - past / fGradWidth, 0.0, 1.0) : (past <= 0.0 ? 1.0 : 0.0);
    if (iInvert != 0)
        alpha = 1.0 - alpha;
    vec4 scene = texture(sceneTex, st);
#ifdef _AVG_SCENE_COLOR_
    OutputFragColor = mix(AverageAround(st), scene, alpha);
#else
    OutputFragColor = scene * alpha;
#endif
#ifdef _DEPTH_
    gl_FragDepth = texture(sceneDepthTex, st).r;
#endif
}
