#version 120
#extension GL_ARB_texture_rectangle : enable
// The output picture (a rectangle texture, coordinates in pixels) turned
// into YUVA for a board that takes luma, chroma and key: red takes Y,
// green Cb, blue Cr, alpha keeps the key. Video range: luma 16 to 235,
// chroma 16 to 240 around 128. The matrix is BT.709 when the drawing colour's
// red is 1 (high definition) and BT.601 when it is 0.

uniform sampler2DRect picture;

void main()
{
    vec4 c = texture2DRect(picture, gl_TexCoord[0].st);
    float kr = gl_Color.r > 0.5 ? 0.2126 : 0.299;
    float kb = gl_Color.r > 0.5 ? 0.0722 : 0.114;
    float y = kr * c.r + (1.0 - kr - kb) * c.g + kb * c.b;
    float cb = (c.b - y) / (2.0 * (1.0 - kb));
    float cr = (c.r - y) / (2.0 * (1.0 - kr));
    gl_FragColor = vec4(clamp(16.0 + 219.0 * y, 16.0, 235.0) / 255.0,
                        clamp(128.0 + 224.0 * cb, 16.0, 240.0) / 255.0,
                        clamp(128.0 + 224.0 * cr, 16.0, 240.0) / 255.0,
                        c.a);
}
