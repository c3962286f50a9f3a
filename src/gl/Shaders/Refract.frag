#version 120
#extension GL_ARB_texture_rectangle : enable
// Refraction: the picture behind the glass (the screen copy on unit 0),
// displaced along the refracted view ray.
uniform sampler2DRect tex;
uniform float ICorrection;
uniform int adjust;
varying vec3 normal;
varying vec3 view;
void main()
{
    vec3 incident = normalize(normalize(view) + vec3(0.0, 0.0, ICorrection));
    vec3 bent = refract(incident, normalize(normal), 1.0 / 1.33);
    vec2 offset = bent.xy * float(adjust);
    vec4 behind = texture2DRect(tex, gl_FragCoord.xy + offset);
    // Clear glass, slightly tinted by the object's colour.
    gl_FragColor = vec4(behind.rgb * mix(vec3(1.0), gl_Color.rgb, 0.3), 1.0);
}
