#pragma once

// CPropertiesWindow: the properties window ("Properties"): the tabbed sheet
// of the canvas document's property pages, in their order: the lights page
// ("Lighting"), the auto-spacing page ("Auto Spacing"), the selected
// object's effects ("Effects"), the font effects of the current text
// style ("2D Font FX": a copy of the document's current style, edited and
// made the current style again by "&APPLY") and the events node's loops and
// pauses ("Events", whose values the window writes into the chosen events
// node's keys) and the active transition's hot key and GPI ("Transition").
// The main window
// shows it as a child window that hides, rather than closes, when the
// operator closes it.
//
// User-interface thread only.

#include "text/engine2d/effectparams/EFFPAR.h"

#include <QWidget>

#include <memory>

class CAutoSpacingPropPage;
class CEffectsPropPage;
class CEffectsStylePage;
class CEventsPageKeys;
class CLightsPage;
class CLoopPropPage;
class CStylePropSheet;
class CTransitionHotKeyPage;
class CTimelineDoc;

class CPropertiesWindow : public QWidget
{
public:
    explicit CPropertiesWindow(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CPropertiesWindow() override;

    CStylePropSheet* Sheet() const { return m_sheet; }
    CLightsPage* LightsPage() const { return m_lights; }
    CAutoSpacingPropPage* AutoSpacingPage() const { return m_autoSpacing; }
    CEffectsPropPage* EffectsPage() const { return m_effects; }
    CEffectsStylePage* FontEffectsPage() const { return m_fontEffects; }
    CLoopPropPage* EventsPage() const { return m_events; }

private:
    CStylePropSheet* m_sheet = nullptr;
    CLightsPage* m_lights = nullptr;
    CAutoSpacingPropPage* m_autoSpacing = nullptr;
    CEffectsPropPage* m_effects = nullptr;
    CEffectsStylePage* m_fontEffects = nullptr;
    EFFPAR m_styleEffects; // the page's copy of the current text style's effects
    CLoopPropPage* m_events = nullptr;
    // Turns the events page's values into the chosen events node's keys.
    std::unique_ptr<CEventsPageKeys> m_eventKeys;
    CTransitionHotKeyPage* m_transition = nullptr;
};
