#pragma once

// IPreviewWindow: a window that an object draws its preview into (the
// image property dialog, a background's swatch in the template bar): its client size, its face colour, and a temporary
// GL context on it that is current between BeginGL and EndGL.
//
// Implemented by: CGlPreviewWindow (ui/properties/GlPreviewWindow.h), the
// template bar's background sample's.

#include <cstdint>

class CGL;

namespace orvia {

class IPreviewWindow
{
public:
    virtual ~IPreviewWindow() = default;

    virtual int32_t GetClientWidth() const = 0;
    virtual int32_t GetClientHeight() const = 0;
    // The dialog face colour as 0x00BBGGRR.
    virtual uint32_t GetFaceColour() const = 0;
    // Makes a temporary context on the window current and answers its
    // rendering interface; null when none can be made.
    virtual CGL* BeginGL() = 0;
    // Releases and deletes the context BeginGL made.
    virtual void EndGL() = 0;
};

} // namespace orvia
