#version 120
// Refraction: the eye-space normal and view direction of the glass.
varying vec3 normal;
varying vec3 view;
void main()
{
    normal = normalize(gl_NormalMatrix * gl_Normal);
    view = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
