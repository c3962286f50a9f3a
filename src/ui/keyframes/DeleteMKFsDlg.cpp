#include "ui/keyframes/DeleteMKFsDlg.h"

#include "ui/controls/TimeCode.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>

namespace orvia::ui {

DeleteMKFsDlg::DeleteMKFsDlg(CSceneGraph* scene, keyframes::KeyNotify notify, int32_t defaultEnd,
                             float framesPerSecond, QWidget* parent)
    : QDialog(parent), m_scene(scene), m_notify(std::move(notify))
{
    setWindowTitle(QStringLiteral("Delete Multiple Keyframes"));
    auto* layout = new QFormLayout(this);
    m_start = new CTimeCode(this);
    m_end = new CTimeCode(this);
    for (CTimeCode* field : {m_start, m_end})
        field->SetFrameRate(framesPerSecond);
    m_start->SetFrames(0);
    m_end->SetFrames(defaultEnd);
    layout->addRow(new QLabel(QStringLiteral("Keyframe Range"), this));
    layout->addRow(QStringLiteral("Start"), m_start);
    layout->addRow(QStringLiteral("End"), m_end);
    m_all = new QRadioButton(QStringLiteral("All Objects"), this);
    m_selected = new QRadioButton(QStringLiteral("Selected Objects"), this);
    m_selected->setChecked(true);
    layout->addRow(m_all, m_selected);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    layout->addRow(buttons);
}

void DeleteMKFsDlg::OnOK()
{
    if (keyframes::DeleteKeys(m_scene, m_start->GetFrames(), m_end->GetFrames(), m_all->isChecked(), m_notify) ==
        keyframes::DeleteOutcome::Deleted)
        accept();
}

} // namespace orvia::ui
