#pragma once

// CPropertiesWindow: the page set of the properties window ("Properties"):
// the tabbed sheet and one instance of each page built so far, added in the
// sheet's fixed tab order (a page not built yet adds no tab):
//   "2D Font" (the font of the current text style: face, style, size,
//     spacing, shear, rotation and filter),
//   "Text Edit" (the program's text edit page: the 3D template under edit),
//   "2D Font FX" (the font effects of the current text style: a copy of the
//     document's current style, made the current style again by "&APPLY"),
//   "3D Font FX" (the bevel of 3D text templates),
//   "XYZ" (position, rotation, scale and centre of the selected nodes),
//   "Lighting" (the scene's lights),
//   "Surface" (the selected object's material and textures, surface by surface),
//   "Camera" (the current scene's camera and its target),
//   "Events" (the events node's loops and pauses, which the window writes
//     into the chosen events node's keys),
//   "Animation" (the timing and speed of the selected object's crawl, roll
//     or type-on, its pause and soft and random reveal),
//   "Effects" (the selected object's effects),
//   "Auto Spacing",
//   "Message" (the current scene, its active transition's nodes and their
//     flags, the transition's hot key and GPI),
//   "Rendering" (the render state of the selected nodes),
//   "3D Primitive" (the selected plug-in object's library dialog),
//   "Clock/Timer" (the clocks and timers of the current scene, last).
// GetPage answers the pages by the identifiers other parts of the program
// use (PageId). The properties view (CStyleView) scrolls it.
//
// User-interface thread only.

#include "text/engine2d/effectparams/EFFPAR.h"

#include <QWidget>

#include <memory>

class CAnimationDlg;
class CAutoSpacingPropPage;
class CBevelPropPage;
class CCameraPropPage;
class CClockTimerDlg;
class CEffectsPropPage;
class CEffectsStylePage;
class CEventsPageKeys;
class CFontStylePage;
class CLightsPropPage;
class CLoopPropPage;
class CMasksPropPage;
class CMessagePropPage;
class CRenderPropPage;
class CPlayoutPropPg;
class CStylePropSheet;
class CSurfacePropPage;
class CTextEditPageHost;
class CTimelineDoc;
class CXYZParamPage;

namespace orvia::ui {
class IPluginPropertyPage;
}

class CPropertiesWindow : public QWidget
{
public:
    // The identifiers that select a page (GetPage); 10 selects none.
    enum PageId : int
    {
        kBevelPageId = 1,
        kLightsPageId = 2,
        kSurfacePageId = 3,
        kXyzPageId = 4,
        kCameraPageId = 5,
        kLoopPageId = 6,
        kEffectsPageId = 7,
        kMessagePageId = 8,
        kRenderPageId = 9,
        kPluginPageId = 11,
        kTextEditPageId = 12,
        kMasksPageId = 13,
    };

    explicit CPropertiesWindow(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CPropertiesWindow() override;

    CStylePropSheet* Sheet() const { return m_sheet; }
    // The page of an identifier; null for any other (or one not built).
    QWidget* GetPage(int id) const;
    CLightsPropPage* LightsPage() const { return m_lights; }
    CAutoSpacingPropPage* AutoSpacingPage() const { return m_autoSpacing; }
    CEffectsPropPage* EffectsPage() const { return m_effects; }
    CEffectsStylePage* FontEffectsPage() const { return m_fontEffects; }
    // The "2D Font FX" page shows a style's effects (its copy takes them;
    // "&APPLY" still takes the copy to the canvas document).
    void ShowFontEffectsStyle(const EFFPAR& effects);
    CFontStylePage* FontStylePage() const { return m_fontStyle; }
    CLoopPropPage* EventsPage() const { return m_events; }
    CAnimationDlg* AnimationPage() const { return m_animation; }
    CBevelPropPage* BevelPage() const { return m_bevel; }
    CXYZParamPage* XYZPage() const { return m_xyz; }
    CCameraPropPage* CameraPage() const { return m_camera; }
    CRenderPropPage* RenderPage() const { return m_render; }
    CMasksPropPage* MasksPage() const { return m_masks; }
    CMessagePropPage* MessagePage() const { return m_message; }
    CPlayoutPropPg* PlayoutPage() const { return m_playout; }
    CSurfacePropPage* SurfacePage() const { return m_surface; }
    CClockTimerDlg* ClockTimerPage() const { return m_clockTimer; }
    // The "Text Edit" tab (it holds the program's text edit page).
    CTextEditPageHost* TextEditPage() const { return m_textEdit; }
    // "3D Primitive"; null without the plug-in object pages.
    orvia::ui::IPluginPropertyPage* PluginPage() const { return m_plugin; }

private:
    void AddFontEffectsPage(CTimelineDoc* document);

    CStylePropSheet* m_sheet = nullptr;
    CFontStylePage* m_fontStyle = nullptr; // the "2D Font" page
    CLightsPropPage* m_lights = nullptr;
    CAutoSpacingPropPage* m_autoSpacing = nullptr;
    CEffectsPropPage* m_effects = nullptr;
    CEffectsStylePage* m_fontEffects = nullptr;
    EFFPAR m_styleEffects; // the page's copy of the current text style's effects
    CLoopPropPage* m_events = nullptr;
    // Turns the events page's values into the chosen events node's keys.
    std::unique_ptr<CEventsPageKeys> m_eventKeys;
    CAnimationDlg* m_animation = nullptr; // the "Animation" page
    CMessagePropPage* m_message = nullptr;
    CBevelPropPage* m_bevel = nullptr;
    CXYZParamPage* m_xyz = nullptr;
    orvia::ui::IPluginPropertyPage* m_plugin = nullptr; // the sheet owns its widget
    CCameraPropPage* m_camera = nullptr;
    CRenderPropPage* m_render = nullptr;
    CMasksPropPage* m_masks = nullptr;
    CPlayoutPropPg* m_playout = nullptr; // the "Playout" page (built when the window is)
    CSurfacePropPage* m_surface = nullptr;
    CClockTimerDlg* m_clockTimer = nullptr; // the "Clock/Timer" page
    CTextEditPageHost* m_textEdit = nullptr;
};
