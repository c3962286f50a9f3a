#pragma once

// C2DTextImage: what a text window asks of a picture it shows inside its text
// or behind it (a still image, a flipbook, a movie): draw yourself into a
// rectangle, take a fit mode, carry a name, copy yourself.
//
// The name is narrow text (Windows-1252), the picture's display or file name.

#include <QStringList>

#include <cstdint>
#include <string>

class CAnimationState;
class CPrimitive;

class C2DTextImage
{
public:
    // A null name gives "".
    explicit C2DTextImage(const char* name = nullptr) : m_strName(name ? name : "") {}
    virtual ~C2DTextImage() = default;

    // Draws the picture into the rectangle (left, top, right, bottom) of a
    // target of width x height pixels, for `owner` (the embedding primitive),
    // faded by the state's transparency when a state is given.
    virtual void DrawInRect(CPrimitive* owner, CAnimationState* state, int32_t left, int32_t top, int32_t right,
                            int32_t bottom, int32_t targetWidth, int32_t targetHeight) = 0;
    virtual void SetFitMode(int32_t mode) = 0;
    virtual void SetName(const char* name) { m_strName = name ? name : ""; }
    virtual const std::string& GetName() const { return m_strName; }
    virtual bool CopyTo(CPrimitive* target) { return false; }
    // The fit mode (-1 none) and the size of the first image shown, which a
    // template's background image follows while its element is animated;
    // ResetViewport lets the picture lay its viewport out again.
    virtual int32_t GetFitMode() const { return -1; }
    // False (and nothing set) for a picture that keeps no first-image size.
    virtual bool GetFirstImageSize(int32_t* width, int32_t* height) const { return false; }
    virtual void SetFirstImageSize(int32_t width, int32_t height) {}
    virtual int32_t ResetViewport() { return 0; }
    // Whether the picture has its image (pixels, or a texture of the pool);
    // a picture whose file was not found has none.
    virtual bool HasPicture() const { return true; }
    // The picture's pixel aspect and the parts of its texture its pixels use
    // (width and height fractions); false for a picture that draws no
    // texture of its own (the rectangle then keeps its width).
    virtual bool GetTextureLayout(double* pixelAspect, double* usedWidth, double* usedHeight) const { return false; }
    // Appends the texture pool's names of the picture's images.
    virtual void CollectTextureNames(QStringList* names) const {}

protected:
    std::string m_strName;
};
