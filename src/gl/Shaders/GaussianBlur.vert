#version 130
// Soft edge of 3D text: the blur quad's fixed-function vertex path (its
// texture coordinates are fractions of the target).
void main()
{
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
