#pragma once

// CS: a video standard, the raster a canvas or an output has: width and
// height in pixels, the pixel aspect as numerator / denominator, the origin
// of the picture's viewport in the raster and the frame rate (for interlaced
// standards the frame rate, not the field rate). Passed by value everywhere;
// copying a derived standard (CustomCS, DisplayCS) into a CS keeps only these
// fields.
//
// The built-in standards and the user resolution are in VideoStandards.h.

class CS
{
public:
    // 1 x 1, aspect 1/1, origin 0, 0, 29.97 frames per second.
    constexpr CS() = default;
    // Every field, in record order.
    constexpr CS(int widthPixels, int heightPixels, int numerator, int denominator, int x, int y,
                 float rate)
        : width(widthPixels), height(heightPixels), aspectNumerator(numerator),
          aspectDenominator(denominator), originX(x), originY(y), frameRate(rate)
    {
    }
    // A size, a decimal pixel aspect (reduced by SetPixelAspect), a frame rate
    // and an origin.
    CS(int widthPixels, int heightPixels, double pixelAspect, float rate, int x = 0, int y = 0);
    constexpr CS(const CS&) = default;
    CS& operator=(const CS&) = default;
    virtual ~CS();

    // Store the argument; no checks. The first two return the value stored.
    virtual int SetWidth(int value);
    virtual int SetHeight(int value);
    // Stores a decimal aspect as a fraction: the aspect is rounded to five
    // decimal places and written with the fewest decimal places that hold it
    // (0.9 -> 9/10, 1.0667 -> 10667/10000, 1.0 -> 1/1). A value that is not
    // finite, or whose numerator would not fit 32 bits, leaves the fraction as
    // it was.
    virtual void SetPixelAspect(double aspect);
    virtual void SetFrameRate(float rate);
    // Non-zero when the standards match: 0 for a null pointer, else IsEqual.
    virtual int Matches(const CS* other) const;

    // Equal width, height, origin and frame rate (as floats), and the same
    // aspect: equal fraction, or equal numerator / denominator as doubles
    // (9/10 equals 90/100).
    bool IsEqual(const CS& other) const;
    // Numerator / denominator; 0 for a zero denominator.
    double GetPixelAspect() const;
    // Pixel aspect times width / height; 0 for a zero height.
    double GetDisplayAspect() const;
    // True when the standard equals one of the widescreen built-in standards
    // (every HD standard, the three 16:9 SD standards, 3840 x 2160).
    bool IsWidescreen() const;

    // The first of NTSC601, PAL601, HD1080I_60M, HD720P_60M, 2048 x 1556 and
    // 3840 x 2160 with this width and height (its position there is the video
    // standard number 0 to 5); otherwise that size at aspect 1/1, origin 0, 0
    // and 29.97.
    static CS ForSize(int widthPixels, int heightPixels);

    int width = 1;
    int height = 1;
    int aspectNumerator = 1;
    int aspectDenominator = 1;
    int originX = 0;
    int originY = 0;
    float frameRate = 29.97f;
};
