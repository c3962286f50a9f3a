#pragma once

// ITextWindowHost: what a text window needs of the program above it (the
// frame buffers, the canvas standard and the main frame): the width of the
// output a new window is made for, the pixel aspect handed to the 2D text
// engine, the application's legacy font table, the view of the window's
// output (its layout) and the document's view (where its legacy window is
// made). The program installs the output subsystem's host
// (COutputTextWindowHost) as the ITextWindowHost service at start-up; tests
// install their own. Without a host a window is made for a narrow output,
// the pixel aspect is square, there is no legacy font table and the window
// keeps the projection of its last layout.
//
// The installed host is read by any thread; the host outlives every text
// window.

#include "platform/services/ServiceSlot.h"
#include "text/engine2d/EngineTypes.h"

#include <QString>

#include <cstdint>

class CPrimitive;
class EFFPAR;

namespace orvia {

class ILegacyFontTable;
class ITextLayoutView;
class ITextWindowView;

class ITextWindowHost
{
public:
    virtual ~ITextWindowHost() = default;

    // The width in pixels of the output rectangle the primitive draws into
    // (its frame buffer's or view's); 0 when unknown.
    virtual int32_t OutputWidth(const CPrimitive& primitive) const = 0;
    // The pixel aspect of the primitive's frame buffer (null: the main
    // frame's current channel): 1.0 when the output's pixel-aspect mode is 1,
    // else the ratio of the two pixel-aspect numbers of its canvas standard.
    virtual double PixelAspect(const CPrimitive* primitive) const = 0;
    // The application-wide table of the 16 legacy bitmap fonts and their
    // palette; null when the application has none.
    virtual ILegacyFontTable* LegacyFontTable() const { return nullptr; }
    // The asset browser's font catalogue: the record with the hot-key name
    // (ignoring case; `byHotKey`) or the face name (exactly); false when the
    // catalogue or the record is missing.
    virtual bool FindCatalogueFont(const QString& /*name*/, bool /*byHotKey*/, LOGFONTA* /*font*/,
                                   EFFPAR* /*effects*/) const
    {
        return false;
    }
    // Entry `entry` (0..15) of the main frame's colour palette `palette`
    // (0..6); false without a main frame or palette.
    virtual bool PaletteColor(int32_t /*palette*/, int32_t /*entry*/, uint32_t* /*colour*/) const { return false; }
    // The "DISABLE REGISTRY FONTS" preference.
    virtual bool RegistryFontsDisabled() const { return false; }
    // Whether the scene the primitive belongs to is playing (embedded objects
    // made then are deleted on the user-interface thread).
    virtual bool IsScenePlaying(const CPrimitive& primitive) const = 0;
    // The view the primitive is laid out for (its frame buffer's view); null
    // when it has none (the window then keeps its last layout).
    virtual ITextLayoutView* LayoutView(const CPrimitive& /*primitive*/) const { return nullptr; }
    // The canvas view of the document that owns the primitive's frame buffer
    // (the view a legacy window is created in); null when there is none.
    virtual ITextWindowView* DocumentView(const CPrimitive& /*primitive*/) const { return nullptr; }
    // The program-wide keep-scroll-bars switch (on unless changed): while it
    // is off, a reset hides the editing scroll bars of a window whose legacy
    // window exists.
    virtual bool KeepsScrollBars() const { return true; }
    // The file name of the document that holds the primitive's scene (empty
    // when it has none or is not saved); remote commands name scenes by it.
    virtual QString SceneFileName(const CPrimitive& /*primitive*/) const { return {}; }
    // The first and last frame of the document's save range (-1 each when
    // open) for the document of the primitive's scene; false without one.
    virtual bool SaveRange(const CPrimitive& /*primitive*/, int32_t* /*first*/, int32_t* /*last*/) const
    {
        return false;
    }
};

} // namespace orvia
