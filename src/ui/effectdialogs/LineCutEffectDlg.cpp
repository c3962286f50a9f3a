#include "ui/effectdialogs/LineCutEffectDlg.h"

#include "effects/cuts/CutEffectParams.h"
#include "ui/effectdialogs/CutDirectionGroup.h"
#include "ui/effectdialogs/CutKindDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace orvia::ui {

namespace {

const QString kLineNoEffect = QStringLiteral("None");

} // namespace

CLineCutEffectDlg::CLineCutEffectDlg(const CCutEffectParams* in, const CCutEffectParams* out, float framesPerSecond,
                                     DialogRunner runner, QWidget* parent)
    : QDialog(parent), m_framesPerSecond(framesPerSecond), m_runner(std::move(runner))
{
    setWindowTitle(QStringLiteral("Line Effects"));
    m_params[kIn] = in ? in->Clone() : nullptr;
    m_params[kOut] = out ? out->Clone() : nullptr;
    auto* layout = new QGridLayout(this);
    for (int direction : {kIn, kOut}) {
        const CutDirectionGroup made = MakeCutDirectionGroup(this, direction);
        m_kinds[direction] = made.kinds;
        m_configure[direction] = made.configure;
        m_renderLast[direction] = made.renderLast;
        layout->addWidget(made.group, 0, direction);
        const int index = m_kinds[direction]->findText(KindName(direction));
        m_kinds[direction]->setCurrentIndex(std::max(index, 0));
        m_renderLast[direction]->setChecked(m_params[direction] && m_params[direction]->m_bPrimary);
        ShowKindState(direction);
        connect(m_kinds[direction], &QComboBox::currentIndexChanged, this,
                [this, direction] { OnKindChosen(direction); });
        connect(m_configure[direction], &QPushButton::clicked, this, [this, direction] { OnConfigure(direction); });
        connect(m_renderLast[direction], &QCheckBox::toggled, this, [this, direction] { OnRenderLast(direction); });
    }
    // Both alike: the effect out is drawn last.
    if (m_renderLast[kIn]->isChecked() == m_renderLast[kOut]->isChecked()) {
        const QSignalBlocker blockIn(m_renderLast[kIn]);
        const QSignalBlocker blockOut(m_renderLast[kOut]);
        m_renderLast[kOut]->setChecked(true);
        m_renderLast[kIn]->setChecked(false);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 1, 0, 1, 2);
}

CLineCutEffectDlg::~CLineCutEffectDlg() = default;

std::unique_ptr<CCutEffectParams> CLineCutEffectDlg::TakeParams(int direction)
{
    return std::move(m_params[direction]);
}

QString CLineCutEffectDlg::KindName(int direction) const
{
    return m_params[direction] ? m_params[direction]->GetKind() : kLineNoEffect;
}

void CLineCutEffectDlg::ShowKindState(int direction)
{
    const bool some = m_kinds[direction]->currentText() != kLineNoEffect;
    m_configure[direction]->setEnabled(some);
    m_renderLast[direction]->setEnabled(some);
}

void CLineCutEffectDlg::OnKindChosen(int direction)
{
    std::unique_ptr<CCutEffectParams> made = CCutEffectParams::CreateParams(m_kinds[direction]->currentText());
    if (made && m_params[direction])
        made->m_nFrames = m_params[direction]->m_nFrames;
    m_params[direction] = std::move(made);
    ShowKindState(direction);
}

void CLineCutEffectDlg::OnConfigure(int direction)
{
    if (!m_params[direction])
        return;
    CCutKindDlg dialog(*m_params[direction], m_framesPerSecond, m_runner, this);
    if (RunDialog(m_runner, dialog) == QDialog::Accepted)
        m_params[direction]->CopyFrom(dialog.GetParams());
}

void CLineCutEffectDlg::OnRenderLast(int direction)
{
    const int other = direction == kOut ? kIn : kOut;
    const QSignalBlocker block(m_renderLast[other]);
    m_renderLast[other]->setChecked(!m_renderLast[direction]->isChecked());
}

void CLineCutEffectDlg::accept()
{
    for (int direction : {kIn, kOut}) {
        if (m_params[direction])
            m_params[direction]->m_bPrimary = m_renderLast[direction]->isChecked();
    }
    QDialog::accept();
}

} // namespace orvia::ui
