#version 120
// Glow: the fixed-function vertex path, with the normal and the eye-space
// position for the specular filter.
varying vec3 normal;
varying vec3 eyePosition;
void main()
{
    normal = normalize(gl_NormalMatrix * gl_Normal);
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
