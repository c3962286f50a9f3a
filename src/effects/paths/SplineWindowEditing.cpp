// CSplineWindow: the window's creation and the "Spline Editor" it opens.

#include "effects/paths/SplineWindow.h"

#include "effects/paths/FxData.h"
#include "effects/ports/SplinePathEditor.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"

bool CSplineWindow::CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t ignored)
{
    const bool created = CWindow2D::CreateLegacyWindow(parent, size, ignored);
    if (created && !m_loaded) {
        EditSpline();
    }
    return created;
}

QString CSplineWindow::GatherText() const
{
    const CMyDisplayData& data = LegacyWindow().DisplayData();
    QString text;
    for (uint16_t key : data.RowOrder()) {
        if (const CMyElementRow* row = data.GetRow(key)) {
            text += row->get_wide_text(data.ElementList());
        }
    }
    return text;
}

bool CSplineWindow::EditSpline()
{
    orvia::ISplineEditor* editor = orvia::Service<orvia::ISplineEditor>();
    if (!editor) {
        return false;
    }
    auto edited = m_pathData ? std::make_unique<CFxData>(*m_pathData) : std::make_unique<CFxData>();
    m_textCopy = GatherText();
    orvia::SplineEditSettings settings;
    settings.text = m_textCopy;
    settings.baseline = m_baseline;
    settings.fadeOut = m_fadeOut;
    settings.fadeIn = m_fadeIn;
    settings.mode = m_animate != 0 ? orvia::SplineEditSettings::kAnimate : orvia::SplineEditSettings::kShowTextAt;
    settings.showAt = m_showAtFrame < 0 ? 0 : m_showAtFrame;
    if (!editor->Edit(*edited, settings)) {
        return false;
    }
    m_pathData = std::move(edited);
    m_animate = settings.mode == orvia::SplineEditSettings::kShowTextAt ? 0 : 1;
    SetFades(settings.fadeOut, settings.fadeIn);
    m_baseline = settings.baseline;
    if (settings.mode == orvia::SplineEditSettings::kShowTextAt) {
        m_showAtFrame = settings.showAt;
    }
    LegacyWindow().DLObject().SetWideText(settings.text);
    m_textCopy = settings.text;
    RebuildMotionPath();
    return true;
}
