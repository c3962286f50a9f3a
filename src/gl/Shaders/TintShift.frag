#version 120
// Colour shift: each texel's brightness, bent by the tone curve on unit 1,
// becomes the lightness of the image colour's hue and saturation (0..240).
uniform sampler2D image;
uniform sampler1D lookup;
uniform int Hue;
uniform int Sat;
uniform int Lum;

float HueChannel(float p, float q, float t)
{
    t = fract(t);
    if (t < 1.0 / 6.0) return p + (q - p) * 6.0 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

vec3 FromHsl(float h, float s, float l)
{
    if (s <= 0.0) return vec3(l);
    float q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    float p = 2.0 * l - q;
    return vec3(HueChannel(p, q, h + 1.0 / 3.0), HueChannel(p, q, h), HueChannel(p, q, h - 1.0 / 3.0));
}

void main()
{
    vec4 texel = texture2D(image, gl_TexCoord[0].st);
    float brightness = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    float tone = texture1D(lookup, clamp(brightness, 0.0, 1.0)).r;
    float lightness = clamp(tone * (0.5 + float(Lum) / 240.0), 0.0, 1.0);
    float saturation = clamp(float(Sat) / 240.0, 0.0, 1.0);
    vec3 colour = FromHsl(float(Hue) / 240.0, saturation, lightness);
    gl_FragColor = vec4(colour, texel.a) * gl_Color;
}
