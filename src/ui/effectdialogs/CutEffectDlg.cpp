#include "ui/effectdialogs/CutEffectDlg.h"

#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "effects/cuts/CutEffect.h"
#include "effects/cuts/CutEffectParams.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/OutputStartupServices.h"
#include "ui/effectdialogs/CutDirectionGroup.h"
#include "ui/effectdialogs/CutKindDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int32_t kStaticInWithoutOut = 1;
constexpr int32_t kSaveTheCurrentOutput = -1;
const QString kNone = QStringLiteral("None");
const QString kStatic = QStringLiteral("Static");

bool IsOut(int direction)
{
    return direction == CCutEffectDlg::kOut;
}

} // namespace

CCutEffectDlg::CCutEffectDlg(CTimelineDoc* document, CFrameBufferMgr* manager, CFrameBuffer& current,
                             DialogRunner runner, QWidget* parent)
    : QDialog(parent), m_document(document), m_manager(manager), m_current(&current), m_runner(std::move(runner))
{
    setWindowTitle(QStringLiteral("Configure Default Effects"));
    auto* layout = new QGridLayout(this);
    for (int direction : {kIn, kOut}) {
        const CutDirectionGroup made = MakeCutDirectionGroup(this, direction);
        m_kinds[direction] = made.kinds;
        m_configure[direction] = made.configure;
        m_renderLast[direction] = made.renderLast;
        layout->addWidget(made.group, 0, direction);
        connect(m_kinds[direction], &QComboBox::currentIndexChanged, this,
                [this, direction] { OnKindChosen(direction); });
        connect(m_configure[direction], &QPushButton::clicked, this, [this, direction] { OnConfigure(direction); });
        connect(m_renderLast[direction], &QCheckBox::toggled, this, [this, direction] { OnRenderLast(direction); });
    }
    auto* record = new QGroupBox(QStringLiteral("Record"), this);
    auto* recordLayout = new QHBoxLayout(record);
    recordLayout->addWidget(new QLabel(QStringLiteral("&Filename:"), record));
    m_file = new QLineEdit(record);
    recordLayout->addWidget(m_file);
    m_record = new QPushButton(QStringLiteral("Recor&d"), record);
    recordLayout->addWidget(m_record);
    layout->addWidget(record, 1, 0, 1, 2);
    connect(m_record, &QPushButton::clicked, this, [this] { OnRecord(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 2, 0, 1, 2);
    Fill();
    if (m_document)
        m_file->setText(m_document->GetMessagePathName());
}

CCutEffect* CCutEffectDlg::EffectOf(int direction) const
{
    return m_current ? dynamic_cast<CCutEffect*>(m_current->GetDefaultCutEffect(IsOut(direction))) : nullptr;
}

float CCutEffectDlg::FrameRate() const
{
    return m_current ? static_cast<float>(m_current->GetFrameRate()) : 29.97f;
}

void CCutEffectDlg::Fill()
{
    for (int direction : {kIn, kOut}) {
        const CCutEffect* effect = EffectOf(direction);
        const QSignalBlocker blockKinds(m_kinds[direction]);
        const QSignalBlocker blockBox(m_renderLast[direction]);
        const int index = m_kinds[direction]->findText(effect ? effect->GetName() : kNone);
        m_kinds[direction]->setCurrentIndex(std::max(index, 0));
        m_renderLast[direction]->setChecked(effect && effect->Params().m_bPrimary);
        m_frames[direction] = effect ? effect->GetLength() : CCutEffectParams::kDefaultFrames;
        ShowKindState(direction);
    }
    // Both alike: the effect out is drawn last.
    if (m_renderLast[kIn]->isChecked() == m_renderLast[kOut]->isChecked()) {
        const QSignalBlocker blockIn(m_renderLast[kIn]);
        const QSignalBlocker blockOut(m_renderLast[kOut]);
        m_renderLast[kOut]->setChecked(true);
        m_renderLast[kIn]->setChecked(false);
    }
}

void CCutEffectDlg::ShowKindState(int direction)
{
    const QString name = m_kinds[direction]->currentText();
    m_configure[direction]->setEnabled(name != kNone && name != kStatic);
    m_renderLast[direction]->setEnabled(name != kNone);
}

void CCutEffectDlg::OnKindChosen(int direction)
{
    ShowKindState(direction);
    if (!m_current)
        return;
    const QString name = m_kinds[direction]->currentText();
    const auto replace = [&](CFrameBuffer& buffer) {
        const bool made = IsOut(direction) ? buffer.SetCutEffectOut(name) : buffer.SetCutEffectIn(name);
        if (made)
            buffer.GetDefaultCutEffect(IsOut(direction))->SetLength(m_frames[direction]);
    };
    if (!m_manager) {
        replace(*m_current);
        return;
    }
    for (int32_t number = 1; number <= m_manager->GetOutputCount(); ++number) {
        if (CFrameBuffer* buffer = m_manager->FindFrameBuffer(number))
            replace(*buffer);
    }
    // The current output is not always among the numbered ones.
    if (m_current->GetNumber() < 1 || m_current->GetNumber() > m_manager->GetOutputCount())
        replace(*m_current);
}

void CCutEffectDlg::OnConfigure(int direction)
{
    CCutEffect* effect = EffectOf(direction);
    if (!effect)
        return;
    CCutKindDlg dialog(effect->Params(), FrameRate(), m_runner, this);
    if (RunDialog(m_runner, dialog) == QDialog::Accepted) {
        const auto lock = m_current->LockCutEffects();
        effect->Params().CopyFrom(dialog.GetParams());
        // Keyed again over its length before the next cut draws it.
        effect->SetLength(effect->Params().m_nFrames);
    }
    m_frames[direction] = effect->GetLength();
}

void CCutEffectDlg::OnRenderLast(int direction)
{
    const int other = IsOut(direction) ? kIn : kOut;
    const QSignalBlocker block(m_renderLast[other]);
    m_renderLast[other]->setChecked(!m_renderLast[direction]->isChecked());
}

void CCutEffectDlg::Apply()
{
    if (!m_current)
        return;
    CCutEffect* in = EffectOf(kIn);
    CCutEffect* out = EffectOf(kOut);
    const int32_t width = m_current->GetWidth();
    const int32_t height = m_current->GetHeight();
    const auto lock = m_current->LockCutEffects();
    if (in) {
        CCutEffectParams& params = in->Params();
        params.m_bPrimary = m_renderLast[kIn]->isChecked();
        params.m_nWidth = width;
        params.m_nHeight = height;
        if (in->GetName() == kStatic)
            in->SetLength(out ? out->GetLength() : kStaticInWithoutOut);
    }
    if (out) {
        CCutEffectParams& params = out->Params();
        params.m_bPrimary = m_renderLast[kOut]->isChecked();
        params.m_nWidth = width;
        params.m_nHeight = height;
        if (out->GetName() == kStatic && in)
            out->SetLength(std::max(in->GetLength() - 1, 0));
    }
    m_applied = true;
}

void CCutEffectDlg::accept()
{
    Apply();
    QDialog::accept();
}

void CCutEffectDlg::OnRecord()
{
    if (!m_document || !m_current)
        return;
    QString path = m_file->text().trimmed();
    if (path.isEmpty())
        path = m_document->GetMessagePathName();
    if (!m_document->CheckSavePath(path))
        return;
    Apply();
    if (m_manager)
        COutputStartupServices(*m_manager).LoadDefaultCutEffects(false, kSaveTheCurrentOutput);
    if (m_document->SaveDefaultEffects(path))
        m_document->Frame().ShowStatusText(QStringLiteral("Saved Default Effects"));
}

void CCutEffectDlg::Refresh()
{
    Fill();
}

void CCutEffectDlg::Drop()
{
    m_current = nullptr;
    reject();
}

} // namespace orvia::ui
