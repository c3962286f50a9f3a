#include "ui/keyframes/PasteMultipleKFsDlg.h"

#include "core/preferences/Preferences.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "ui/controls/TimeCode.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace orvia::ui {

PasteMultipleKFsDlg::PasteMultipleKFsDlg(CNode& target, CNode* source, const keyframes::CopiedKeyframeList& list,
                                         keyframes::KeyNotify notify, float framesPerSecond, QWidget* parent)
    : QDialog(parent), m_target(target), m_source(source), m_list(list), m_notify(std::move(notify))
{
    setWindowTitle(QStringLiteral("Paste Multiple Keyframes"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Paste Attributes: '%1'").arg(target.GetNodeName()), this);
    auto* form = new QFormLayout(group);
    m_at = new CTimeCode(group);
    m_at->SetFrameRate(framesPerSecond);
    m_at->SetFrames(0);
    form->addRow(QStringLiteral("Paste Start at:"), m_at);
    m_extend = new QCheckBox(QStringLiteral("Extend End Time"), group);
    m_extend->setChecked(true);
    form->addRow(m_extend);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    layout->addWidget(buttons);
}

void PasteMultipleKFsDlg::OnOK()
{
    const CPreferences* preferences = Service<CPreferences>();
    keyframes::PasteRequest request;
    request.target = &m_target;
    request.source = m_source;
    request.at = m_at->GetFrames();
    request.extendEnd = m_extend->isChecked();
    request.confirmMismatch = !preferences || preferences->IsOn(PrefInt::ConfirmOnPasteKeyFrames);
    if (keyframes::PasteKeys(request, m_list, m_notify) != keyframes::PasteOutcome::KeepOpen)
        accept();
}

} // namespace orvia::ui
