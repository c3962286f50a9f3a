#version 120
// Lit picture objects, vertex stage: hands the eye-space position and normal
// to the fragment stage, which lights each pixel (Blinn-Phong), and the first
// texture coordinate through the texture matrix.

varying vec3 eye_position;
varying vec3 eye_normal;

void main()
{
    vec4 position = gl_ModelViewMatrix * gl_Vertex;
    eye_position = position.xyz / position.w;
    eye_normal = gl_NormalMatrix * gl_Normal;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
