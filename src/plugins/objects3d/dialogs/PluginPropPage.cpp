#include "plugins/objects3d/dialogs/PluginPropPage.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExObject.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>

namespace orvia::plugins {

CPluginPropPage::CPluginPropPage(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("3D Primitive"));
    m_notice = new QLabel(kNotAPrimitiveText, this);
    m_notice->move(kImmediateLeft, kDialogTop);
    m_notice->adjustSize();
    m_immediate = new QCheckBox(QStringLiteral("Immediate Mode"), this);
    m_immediate->hide();
    connect(m_immediate, &QCheckBox::clicked, this, [this](bool on) { OnImmediateClicked(on); });
}

CPluginExObject* CPluginPropPage::ShownObject() const
{
    if (!m_object || m_object->GetTypeId() != ptype::PluginObject)
        return nullptr;
    return dynamic_cast<CPluginExObject*>(m_object);
}

void CPluginPropPage::SetObject(CPrimitive* primitive)
{
    // The same object again (its parameters changed): laid out only, so a
    // drag in its dialog goes on.
    if (primitive && primitive == m_object) {
        LayOut();
        return;
    }
    if (m_dialog)
        m_dialog->hide();
    m_dialog = nullptr;
    m_object = primitive;
    LayOut();
}

bool CPluginPropPage::LayOut()
{
    CPluginExObject* object = ShownObject();
    if (!object) {
        if (m_dialog)
            m_dialog->hide();
        m_dialog = nullptr;
        m_immediate->hide();
        m_notice->show();
        update();
        return false;
    }
    m_notice->hide();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QWidget* dialog = object->GetParamDialog(this);
    if (m_dialog && m_dialog != dialog)
        m_dialog->hide();
    m_dialog = dialog;
    int below = kDialogTop;
    if (m_dialog) {
        if (m_dialog->parentWidget() != this)
            m_dialog->setParent(this);
        m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
        m_dialog->move(0, kDialogTop);
        m_dialog->show();
        m_dialog->update();
        below += m_dialog->height();
    }
    m_immediate->setChecked(object->IsImmediate());
    m_immediate->move(kImmediateLeft, below + m_immediate->height() + kDialogTop);
    m_immediate->show();
    update();
    // The library's dialog must not take the focus from where it was.
    if (focused && QApplication::focusWidget() != focused)
        focused->setFocus();
    return m_dialog != nullptr;
}

void CPluginPropPage::OnImmediateClicked(bool on)
{
    CPluginExObject* object = ShownObject();
    if (!object)
        return;
    object->SetImmediateModeOp(on ? 1 : 0);
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        document->UpdateAllViews(nullptr, hint::kContentReplaced, object->GetOwnerNode());
}

void CPluginPropPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        LayOut();
}

void CPluginPropPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayOut();
}

} // namespace orvia::plugins
