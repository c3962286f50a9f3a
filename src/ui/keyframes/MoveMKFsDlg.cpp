#include "ui/keyframes/MoveMKFsDlg.h"

#include "ui/controls/TimeCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace orvia::ui {

MoveMKFsDlg::MoveMKFsDlg(CSceneGraph* scene, keyframes::KeyNotify notify, int32_t defaultEnd, float framesPerSecond,
                         QWidget* parent)
    : QDialog(parent), m_scene(scene), m_notify(std::move(notify))
{
    setWindowTitle(QStringLiteral("Move Multiple Keyframes Dialog"));
    auto* layout = new QFormLayout(this);
    m_start = new CTimeCode(this);
    m_end = new CTimeCode(this);
    m_amount = new CTimeCode(this);
    for (CTimeCode* field : {m_start, m_end, m_amount})
        field->SetFrameRate(framesPerSecond);
    m_start->SetFrames(0);
    m_end->SetFrames(defaultEnd);
    m_amount->SetFrames(0);
    layout->addRow(new QLabel(QStringLiteral("Keyframe Range"), this));
    layout->addRow(QStringLiteral("Start"), m_start);
    layout->addRow(QStringLiteral("End"), m_end);
    m_mode = new QComboBox(this);
    QStringList modes{QStringLiteral("Move To"), QStringLiteral("Positive Offset"), QStringLiteral("Negative Offset")};
    modes.sort();
    m_mode->addItems(modes);
    m_mode->setCurrentText(QStringLiteral("Positive Offset"));
    m_mode->setMaxVisibleItems(10);
    layout->addRow(QStringLiteral("Move Keyframes"), m_mode);
    layout->addRow(QString(), m_amount);
    m_attributes = new QListWidget(this);
    m_attributes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_attributes->setSortingEnabled(true);
    if (scene)
        m_attributes->addItems(keyframes::MoveAttributeNames(*scene));
    layout->addRow(QStringLiteral("Move Attributes"), m_attributes);
    m_all = new QRadioButton(QStringLiteral("All Objects"), this);
    m_selected = new QRadioButton(QStringLiteral("Selected Objects"), this);
    m_selected->setChecked(true);
    layout->addRow(m_all, m_selected);
    m_extend = new QCheckBox(QStringLiteral("Extend End Time"), this);
    m_extend->setChecked(true);
    layout->addRow(m_extend);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    layout->addRow(buttons);
}

void MoveMKFsDlg::OnOK()
{
    keyframes::MoveRequest request;
    for (int row = 0; row < m_attributes->count(); ++row) {
        if (m_attributes->item(row)->isSelected())
            request.attributes.push_back(m_attributes->item(row)->text());
    }
    request.extendEnd = m_extend->isChecked();
    request.allObjects = m_all->isChecked();
    request.start = m_start->GetFrames();
    request.end = m_end->GetFrames();
    request.amount = m_amount->GetFrames();
    request.mode = keyframes::MoveModeOf(m_mode->currentText());
    if (m_scene)
        m_result = keyframes::MoveKeys(*m_scene, request, m_notify);
    accept();
}

} // namespace orvia::ui
