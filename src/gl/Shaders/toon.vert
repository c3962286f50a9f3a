#version 120
// Toon: the eye-space normal and position.
varying vec3 normal;
varying vec3 eyePosition;
void main()
{
    normal = normalize(gl_NormalMatrix * gl_Normal);
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
