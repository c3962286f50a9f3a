#version 120
// Toon: light 0 in four flat bands.
varying vec3 normal;
varying vec3 eyePosition;
void main()
{
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition * gl_LightSource[0].position.w);
    float intensity = max(dot(normalize(normal), toLight), 0.0);
    float band = intensity > 0.95 ? 1.0 : intensity > 0.5 ? 0.7 : intensity > 0.25 ? 0.4 : 0.2;
    gl_FragColor = vec4(gl_Color.rgb * band, gl_Color.a);
}
