// CMainFrame: the custom font editors it opened and keeps while they are open.

#include "mainframe/MainFrame.h"

#include "mainframe/CustomFontEditor.h"

namespace orvia {

bool CMainFrame::OpenFontEditor(const QString& source, int32_t record)
{
    // The editors the operator closed since leave the list, the later ones
    // moving up.
    for (std::size_t index = m_fontEditors.size(); index-- > 0;) {
        if (!m_fontEditors[index]->IsOpen())
            m_fontEditors.erase(m_fontEditors.begin() + static_cast<std::ptrdiff_t>(index));
    }
    auto editor = std::make_unique<CCustomFontEditor>(source, record, 0);
    if (!editor->IsOpen())
        return false;
    m_fontEditors.push_back(std::move(editor));
    return true;
}

void CMainFrame::OnPopUpFontEditor()
{
    OpenFontEditor(QString(), 0);
}

} // namespace orvia
