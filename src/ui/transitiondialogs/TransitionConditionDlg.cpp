#include "ui/transitiondialogs/TransitionConditionDlg.h"
#include "ui/transitiondialogs/ToolTipTimings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>

namespace {

// One flag for all panels: giving the focus back makes other edits lose it
// and commit again.
bool g_panelCommitting = false;

bool IsEnterOrEscape(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Escape;
}

} // namespace

namespace orvia::ui {

CTransitionConditionDlg::CTransitionConditionDlg(int32_t resourceId, QWidget* editor)
    : QWidget(editor), m_resourceId(resourceId)
{
    setObjectName(QString::number(resourceId));
}

CTransitionConditionDlg::~CTransitionConditionDlg() = default;

void CTransitionConditionDlg::Refresh()
{
    if (m_condition) {
        LoadPage();
    }
}

void CTransitionConditionDlg::OnPageChanged()
{
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (g_panelCommitting) {
        return;
    }
    StorePage();
    Refresh();
    if (focused && QApplication::focusWidget() != focused) {
        g_panelCommitting = true;
        focused->setFocus();
        g_panelCommitting = false;
    }
}

bool CTransitionConditionDlg::CreatePageToolTips()
{
    // A new set of tips replaces the panel's earlier one. (The timings
    // carry no meta-object of their own, so findChild would take any child.)
    for (QObject* child : children()) {
        if (auto* earlier = dynamic_cast<CToolTipTimings*>(child)) {
            delete earlier;
            break;
        }
    }
    auto* tipTimings = new CToolTipTimings(this);
    int32_t count = 0;
    const ControlTip* tips = Tips(&count);
    bool all = true;
    for (int32_t i = 0; i < count; ++i) {
        QWidget* control = Control(tips[i].id);
        if (!control) {
            all = false;
            continue;
        }
        control->setToolTip(QString::fromUtf8(tips[i].text));
        tipTimings->Watch(control);
    }
    return all;
}

QWidget* CTransitionConditionDlg::Control(int32_t id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CTransitionConditionDlg::Name(QWidget* control, int32_t id)
{
    control->setObjectName(QString::number(id));
}

void CTransitionConditionDlg::CommitOnFocusLoss(QWidget* edit)
{
    edit->setProperty("commitsPanel", true);
}

void CTransitionConditionDlg::WatchKeys()
{
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

bool CTransitionConditionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched->property("commitsPanel").toBool()) {
        OnPageChanged();
        return false;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!IsEnterOrEscape(key)) {
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (!SwallowsEnterAndEscape() && m_keyHandler) {
            m_keyHandler(key.key());
        }
        return true;
    }
    return false;
}

void CTransitionConditionDlg::SetShown(QWidget* control, bool shown)
{
    // Hidden or shown as the panel would show it once it is shown itself.
    control->setVisible(shown);
}

void CTransitionConditionDlg::SetCheck(QCheckBox* box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

void CTransitionConditionDlg::SelectComboIndex(QComboBox* combo, int32_t index)
{
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

} // namespace orvia::ui
