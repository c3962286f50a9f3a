#include "touch/dialogs/HotSpotDialogs.h"

namespace orvia::touch {

CHotSpotDialogs::CHotSpotDialogs(CHotSpotDlg::Hooks hooks)
    : m_hooks(std::move(hooks))
{
    std::function<void(bool)> outer = m_hooks.shownChanged;
    m_hooks.shownChanged = [this, outer](bool shown) {
        m_shown.store(shown, std::memory_order_release);
        if (outer)
            outer(shown);
    };
}

CHotSpotDialogs::~CHotSpotDialogs()
{
    delete m_dialog.data();
}

bool CHotSpotDialogs::CreateHotSpotDialog(QWidget* owner)
{
    m_owner = owner;
    return EnsureDialog() != nullptr;
}

CHotSpotDlg* CHotSpotDialogs::EnsureDialog()
{
    if (!m_dialog)
        m_dialog = new CHotSpotDlg(m_hooks, m_owner);
    return m_dialog;
}

void CHotSpotDialogs::ShowHotSpots(CSceneGraph& scene)
{
    CHotSpotDlg* dialog = EnsureDialog();
    dialog->SetScene(&scene);
    dialog->showNormal();
    dialog->raise();
}

void CHotSpotDialogs::FollowScene(CSceneGraph& scene)
{
    CHotSpotDlg* dialog = EnsureDialog();
    if (dialog->isVisible())
        dialog->SetScene(&scene);
}

bool CHotSpotDialogs::IsEditingHotSpots() const
{
    return m_dialog && m_dialog->isVisible() && m_dialog->IsBoundsEdit();
}

void CHotSpotDialogs::DefineHotSpot(const QPoint& start, const QPoint& end, int32_t viewportWidth,
                                    int32_t viewportHeight)
{
    if (m_dialog)
        m_dialog->AssignUserRect(start.x(), start.y(), end.x(), end.y(), viewportWidth, viewportHeight);
}

} // namespace orvia::touch
