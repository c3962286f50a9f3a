#version 120
// Glow with gleam: only the object's highlights (light 0) above the bias
// glow, in the glow colour.
uniform float spec_bias;
uniform float glowR;
uniform float glowG;
uniform float glowB;
varying vec3 normal;
varying vec3 eyePosition;
void main()
{
    vec3 n = normalize(normal);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition * gl_LightSource[0].position.w);
    vec3 halfway = normalize(toLight + normalize(-eyePosition));
    float highlight = pow(max(dot(n, halfway), 0.0), 32.0);
    float level = clamp((highlight - spec_bias) / max(1.0 - spec_bias, 0.001), 0.0, 1.0);
    gl_FragColor = vec4(glowR, glowG, glowB, 1.0) * level;
}
