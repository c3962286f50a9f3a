#include "ui/effectdialogs/DefaultEffectsEditor.h"

#include "document/TimelineDoc.h"
#include "output/manager/FrameBufferMgr.h"
#include "ui/effectdialogs/CutEffectDlg.h"

#include <utility>

namespace orvia::ui {

CDefaultEffectsEditor::CDefaultEffectsEditor(DialogRunner runner) : m_runner(std::move(runner)) {}

bool CDefaultEffectsEditor::Run(CTimelineDoc& document, CFrameBuffer& current, QWidget* parent)
{
    auto* manager = dynamic_cast<CFrameBufferMgr*>(document.GetFrameBufferMgr());
    CCutEffectDlg dialog(&document, manager, current, m_runner, parent);
    CCutEffectDlg* const outer = std::exchange(m_open, &dialog);
    RunDialog(m_runner, dialog);
    m_open = outer;
    return dialog.WasApplied() && dialog.GetFrameBuffer() != nullptr;
}

void CDefaultEffectsEditor::DropFrameBuffer(CFrameBuffer& buffer)
{
    if (m_open && m_open->GetFrameBuffer() == &buffer)
        m_open->Drop();
}

void CDefaultEffectsEditor::RefreshFrameBuffer(CFrameBuffer& buffer)
{
    if (m_open && m_open->GetFrameBuffer() == &buffer)
        m_open->Refresh();
}

} // namespace orvia::ui
