#pragma once

// CTimelineBar: the bar on top of the timeline window: the transition tabs
// of the current scene with their picker button, filter edit and fallback
// button (CTransitionTabs), the time slider and the scroll bar that scrolls
// the current frame. The keyframe graph reuses the bar without the
// transition controls (HideTransitionControls).

#include "views/timeline/TimeSlider.h"

#include <QWidget>

class CSceneGraph;
class CTimelineDoc;
class QScrollBar;

namespace orvia::timeline {

class CTransitionTabs;

class CTimelineBar : public QWidget
{
public:
    CTimelineBar(CTimelineDoc& document, QWidget* parent = nullptr);

    CTimeSlider& Slider() { return *m_slider; }
    const CTimeSlider& Slider() const { return *m_slider; }
    QScrollBar& ScrollBar() { return *m_scroll; }
    // Null once the transition controls are hidden.
    CTransitionTabs* Tabs() const { return m_tabs; }
    void HideTransitionControls();

    // The tabs of the scene (null: the current scene's); false without one.
    bool RecreateTabList(CSceneGraph* scene);
    void SelectAdjacentTab(bool backwards);
    // Lines the controls up: the slider's left at max(x, the scroll bar
    // width), over the given width.
    void LayoutControls(int x, int width);

private:
    void OnScroll(int action);

    CTimelineDoc& m_document;
    CTransitionTabs* m_tabs = nullptr;
    CTimeSlider* m_slider = nullptr;
    QScrollBar* m_scroll = nullptr;
    int32_t m_lastPosition = 0;
};

} // namespace orvia::timeline
