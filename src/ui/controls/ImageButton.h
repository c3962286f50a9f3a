#pragma once

// CImageButton: a push button drawn from a picture strip of four faces side
// by side: normal, pressed, focused, disabled (each a quarter of the strip's
// width). Magenta (255, 0, 255) pixels are transparent: the button face
// colour shows through them. A button without faces draws nothing.

#include <QImage>
#include <QPushButton>

#include <array>
#include <cstdint>

class CImageButton : public QPushButton
{
public:
    enum Face
    {
        kNormalFace,
        kPressedFace,
        kFocusedFace,
        kDisabledFace,
        kFaceCount
    };
    static constexpr uint32_t kFacesLoaded = 0x1;

    explicit CImageButton(QWidget* parent = nullptr);

    // The faces from the program's image `resourceId`; with `resize` the
    // button takes one face's size. False (faces unchanged) when there is no
    // such image.
    bool LoadImages(uint32_t resourceId, bool resize);
    // The same from a strip in memory.
    bool LoadImages(const QImage& strip, bool resize);
    uint32_t Flags() const { return m_flags; }
    const QImage& FaceImage(Face face) const { return m_faces[face]; }
    // The face the button's state shows now.
    Face CurrentFace() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint32_t m_flags = 0;
    std::array<QImage, kFaceCount> m_faces;
};
