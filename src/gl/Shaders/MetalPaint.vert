#version 120
// Metallic paint: eye-space normal and position, object position for the
// flecks.
varying vec3 normal;
varying vec3 eyePosition;
varying vec3 objectPosition;
void main()
{
    normal = normalize(gl_NormalMatrix * gl_Normal);
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    objectPosition = gl_Vertex.xyz;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
