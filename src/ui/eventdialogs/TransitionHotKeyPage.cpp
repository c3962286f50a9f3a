#include "ui/eventdialogs/TransitionHotKeyPage.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransformEvent.h"
#include "document/transformevents/TransformEventMgr.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/MacroRecording.h"
#include "ui/accel/ScanCodes.h"
#include "ui/eventdialogs/DlgEventHotkey.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A hot-key word without a key is not above this.
constexpr uint32_t kHotKeyPageNoKeyLimit = 0xFFFF;
// The context bit of the key code (bit 29 of the word): set with Alt held;
// the stored word leaves it out.
constexpr uint32_t kHotKeyPageAltContextBit = 1u << 29;

QString HotKeyPageLine(const QString& transition, const char* member, int32_t value)
{
    return QStringLiteral("ActiveCanvas.Scene.Transition(%1).%2 %3\r\n")
        .arg(orvia::VBScriptString(transition), QString::fromLatin1(member))
        .arg(value);
}

} // namespace

CTransitionHotKeyPage::CTransitionHotKeyPage(CTimelineDoc* document, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    m_keyboard = new QLineEdit(this);
    m_keyboard->setReadOnly(true);
    form->addRow(QStringLiteral("&Keyboard:"), m_keyboard);
    m_gpi = new QLineEdit(this);
    m_gpi->setReadOnly(true);
    form->addRow(QStringLiteral("&GPI:"), m_gpi);
    m_configure = new QPushButton(QStringLiteral("Configuration"), this);
    form->addRow(m_configure);
    auto* names = new QHBoxLayout;
    m_add = new QPushButton(QStringLiteral("&Add..."), this);
    m_rename = new QPushButton(QStringLiteral("Re&name..."), this);
    names->addWidget(m_add);
    names->addWidget(m_rename);
    form->addRow(names);
    connect(m_configure, &QPushButton::clicked, this, &CTransitionHotKeyPage::Configure);
    connect(m_add, &QPushButton::clicked, this, [this] { AddOrRename(false); });
    connect(m_rename, &QPushButton::clicked, this, [this] { AddOrRename(true); });
    Refresh();
}

CTransitionHotKeyPage::~CTransitionHotKeyPage() = default;

QString CTransitionHotKeyPage::KeyText(uint32_t packedKey)
{
    if (packedKey <= kHotKeyPageNoKeyLimit) {
        return QStringLiteral("Not Assigned");
    }
    QString text;
    auto add = [&text](const char* name) {
        if (!text.isEmpty()) {
            text += QLatin1Char('-');
        }
        text += QString::fromLatin1(name);
    };
    if (packedKey & CDlgEventHotkey::kCtrlBit) {
        add("CTRL");
    }
    if (packedKey & CDlgEventHotkey::kAltBit) {
        add("ALT");
    }
    if (packedKey & CDlgEventHotkey::kShiftBit) {
        add("SHIFT");
    }
    if (!text.isEmpty()) {
        text += QLatin1Char('-');
    }
    const auto keyWord = static_cast<uint16_t>(packedKey >> CDlgEventHotkey::kKeyWordShift);
    return text + orvia::ui::ScanCodeName(keyWord).left(32);
}

CTransformEvent* CTransitionHotKeyPage::ActiveTransition() const
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene) {
        return nullptr;
    }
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
        m_keyboard->clear();
        m_gpi->clear();
        return;
    }
    m_keyboard->setText(KeyText(transition->GetHotKey()));
    m_gpi->setText(transition->GetGPI() < 0 ? QStringLiteral("N/A") : QString::number(transition->GetGPI()));
}

void CTransitionHotKeyPage::Configure()
{
    CTransformEvent* transition = ActiveTransition();
    if (!transition) {
        return;
    }
    const QString name = transition->GetName();
    // A transition without an input (0 or below) is offered as "none".
    const int32_t gpi = transition->GetGPI() > 0 ? transition->GetGPI() : CDlgEventHotkey::kNoGpi;
    CDlgEventHotkey dialog(gpi, transition->GetHotKey(), name, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // While the dialog ran, events went on: the transition is looked up
    // again, and one that went or is no longer active takes nothing.
    transition = ActiveTransition();
    if (!transition || transition->GetName() != name) {
        Refresh();
        return;
    }
    uint32_t packed = dialog.GetPackedKey();
    if (dialog.GetAlt()) {
        packed &= ~kHotKeyPageAltContextBit;
    }
    transition->SetHotKey(packed);
    orvia::RecordMacroLine(HotKeyPageLine(name, "HotKey", static_cast<int32_t>(packed)));
    // A stored 0 went in as "none": OK stores -1 and records it.
    if (dialog.GetGpi() != transition->GetGPI()) {
        CSceneGraph* scene = m_document->GetCurrentScene();
        transition->ReleaseGPI(scene);
        transition->SetGPI(dialog.GetGpi());
        if (dialog.GetGpi() != CDlgEventHotkey::kNoGpi) {
            transition->AssignGPI(scene);
        }
        orvia::RecordMacroLine(HotKeyPageLine(name, "SetGPI", dialog.GetGpi()));
    }
    m_document->SetModified(true);
    Refresh();
}

void CTransitionHotKeyPage::AddOrRename(bool rename)
{
    CSceneGraph* scene = m_document ? m_document->GetCurrentScene() : nullptr;
    if (!scene) {
        return;
    }
    const CTransformEvent* active = rename ? ActiveTransition() : nullptr;
    if (rename && !active) {
        return;
    }
    const QString chosen = scene->AddEventWithDialog(active ? active->GetName() : QString());
    // The dialog ran modally: the scene is looked up again.
    scene = m_document->GetCurrentScene();
    if (!chosen.isEmpty() && scene) {
        scene->ActivateTransform(chosen, CSceneGraph::kRefreshViews);
        m_document->SetModified(true);
        if (m_onChanged) {
            m_onChanged();
        }
    }
    Refresh();
}
