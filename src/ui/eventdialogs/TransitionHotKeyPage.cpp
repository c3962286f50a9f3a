#include "ui/eventdialogs/TransitionHotKeyPage.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "scene/graph/SceneGraph.h"
#include "ui/accel/ScanCodes.h"
#include "ui/eventdialogs/DlgEventHotkey.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNone = QStringLiteral("None");

} // namespace

CTransitionHotKeyPage::CTransitionHotKeyPage(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(QStringLiteral("Transition Properties"), this);
    auto* form = new QFormLayout(m_group);
    m_keyboard = new QLineEdit(m_group);
    m_keyboard->setReadOnly(true);
    form->addRow(QStringLiteral("&Keyboard:"), m_keyboard);
    m_gpi = new QLineEdit(m_group);
    m_gpi->setReadOnly(true);
    form->addRow(QStringLiteral("&GPI:"), m_gpi);
    m_configure = new QPushButton(QStringLiteral("Configuration"), m_group);
    form->addRow(m_configure);
    auto* names = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("&Add..."), m_group);
    m_rename = new QPushButton(QStringLiteral("Re&name..."), m_group);
    names->addWidget(m_add);
    names->addWidget(m_rename);
    form->addRow(names);
    layout->addWidget(m_group);
    layout->addStretch();
    connect(m_configure, &QPushButton::clicked, this, &CTransitionHotKeyPage::Configure);
    connect(m_add, &QPushButton::clicked, this, [this] { AddOrRename(false); });
    connect(m_rename, &QPushButton::clicked, this, [this] { AddOrRename(true); });
    if (m_document)
        m_document->AddView(this);
    Refresh();
}

CTransitionHotKeyPage::~CTransitionHotKeyPage()
{
    if (m_document)
        m_document->RemoveView(this);
}

void CTransitionHotKeyPage::OnUpdate(orvia::IDocumentView* /*sender*/, uint32_t /*hint*/, void* /*object*/)
{
    if (isVisible())
        Refresh();
}

QString CTransitionHotKeyPage::KeyText(uint32_t packedKey)
{
    const auto keyWord = static_cast<uint16_t>(packedKey >> CDlgEventHotkey::kKeyWordShift);
    const QString name = orvia::ui::ScanCodeName(keyWord);
    if (name.isEmpty())
        return kNone;
    QString text;
    if (packedKey & CDlgEventHotkey::kCtrlBit)
        text += QStringLiteral("Ctrl+");
    if (packedKey & CDlgEventHotkey::kAltBit)
        text += QStringLiteral("Alt+");
    if (packedKey & CDlgEventHotkey::kShiftBit)
        text += QStringLiteral("Shift+");
    return text + name;
}

CTransformEvent* CTransitionHotKeyPage::ActiveTransition() const
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return nullptr;
    auto* manager = dynamic_cast<CTransformEventMgr*>(&scene->GetTransformEvents());
    return manager ? manager->GetEventForName(scene->GetActiveTransformName()) : nullptr;
}

void CTransitionHotKeyPage::Refresh()
{
    const CTransformEvent* transition = ActiveTransition();
    m_configure->setEnabled(transition != nullptr);
    m_rename->setEnabled(transition != nullptr);
    m_add->setEnabled(m_document && m_document->GetCurrentScene());
    if (!transition) {
        m_group->setTitle(QStringLiteral("Transition Properties"));
        m_keyboard->clear();
        m_gpi->clear();
        return;
    }
    m_group->setTitle(QStringLiteral("'%1' Properties").arg(transition->GetName()));
    m_keyboard->setText(KeyText(transition->GetHotKey()));
    m_gpi->setText(transition->GetGPI() == CDlgEventHotkey::kNoGpi ? kNone : QString::number(transition->GetGPI()));
}

void CTransitionHotKeyPage::Configure()
{
    CTransformEvent* transition = ActiveTransition();
    if (!transition)
        return;
    const QString name = transition->GetName();
    CDlgEventHotkey dialog(transition->GetGPI(), transition->GetHotKey(), name, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // While the dialog ran, events went on: the transition is looked up
    // again, and one that went or is no longer active takes nothing.
    transition = ActiveTransition();
    if (!transition || transition->GetName() != name) {
        Refresh();
        return;
    }
    dialog.ApplyTo(m_document->GetCurrentScene(), *transition);
    m_document->SetModified(true);
    Refresh();
}

void CTransitionHotKeyPage::AddOrRename(bool rename)
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    const CTransformEvent* active = rename ? ActiveTransition() : nullptr;
    if (rename && !active)
        return;
    const QString chosen = scene->AddEventWithDialog(active ? active->GetName() : QString());
    // The dialog ran modally: the scene is looked up again.
    scene = m_document->GetCurrentScene();
    if (!chosen.isEmpty() && scene) {
        scene->ActivateTransform(chosen, CSceneGraph::kRefreshViews);
        m_document->SetModified(true);
    }
    Refresh();
}

void CTransitionHotKeyPage::showEvent(QShowEvent* event)
{
    Refresh();
    QWidget::showEvent(event);
}
