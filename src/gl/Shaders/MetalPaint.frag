#version 120
// Metallic paint: a base coat with flecks from the 3D noise on unit 3 and
// a clear coat's highlight (light 0).
uniform vec3 specularColor;
uniform float speckleScale;
uniform float clearcoat_smoothness;
uniform float fleck_locality;
uniform float clearcoat_shininess;
uniform sampler2D texMap1;
uniform sampler2D texMap2;
uniform sampler3D noiseMap;
varying vec3 normal;
varying vec3 eyePosition;
varying vec3 objectPosition;
void main()
{
    vec3 n = normalize(normal);
    vec3 toEye = normalize(-eyePosition);
    vec3 toLight = normalize(gl_LightSource[0].position.xyz - eyePosition * gl_LightSource[0].position.w);
    vec3 flake = texture3D(noiseMap, objectPosition * max(speckleScale, 0.1)).rgb;
    vec3 fleckNormal = normalize(n + flake * (fleck_locality / 25.0));
    float diffuse = max(dot(n, toLight), 0.0);
    float fleck = pow(max(dot(reflect(-toLight, fleckNormal), toEye), 0.0), 16.0);
    float coat = pow(max(dot(reflect(-toLight, n), toEye), 0.0), 1.0 + clearcoat_shininess * 4.0);
    float sharpness = 1.0 - clamp(clearcoat_smoothness / 100.0, 0.0, 1.0);
    vec3 base = gl_Color.rgb * (0.2 + 0.8 * diffuse);
    vec3 colour = base + specularColor * (fleck * 0.5 + coat * (0.25 + 0.75 * sharpness));
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0), gl_Color.a);
}
