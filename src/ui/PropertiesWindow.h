#pragma once

// CPropertiesWindow: the properties window ("Properties"): the tabbed sheet
// of the canvas document's property pages, in their order: the lights page
// ("Lighting"), the auto-spacing page ("Auto Spacing") and the events
// node's loops and pauses ("Events"). The main window
// shows it as a child window that hides, rather than closes, when the
// operator closes it.
//
// User-interface thread only.

#include <QWidget>

class CAutoSpacingPropPage;
class CLightsPage;
class CLoopPropPage;
class CStylePropSheet;
class CTimelineDoc;

class CPropertiesWindow : public QWidget
{
public:
    explicit CPropertiesWindow(CTimelineDoc* document, QWidget* parent = nullptr);

    CStylePropSheet* Sheet() const { return m_sheet; }
    CLightsPage* LightsPage() const { return m_lights; }
    CAutoSpacingPropPage* AutoSpacingPage() const { return m_autoSpacing; }
    CLoopPropPage* EventsPage() const { return m_events; }

private:
    CStylePropSheet* m_sheet = nullptr;
    CLightsPage* m_lights = nullptr;
    CAutoSpacingPropPage* m_autoSpacing = nullptr;
    CLoopPropPage* m_events = nullptr;
};
