#include "ui/effectdialogs/StaticEffectDlg.h"

#include "effects/image/ImageEffect.h"
#include "ui/controls/TimeCode.h"
#include "ui/effectdialogs/EaseControls.h"
#include "ui/effectdialogs/EffectControlGroup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia::ui {

namespace {

const char* const kStaticCaption = "Static Effect Configuration";
const char* const kStaticNoFrameYet = "(frame output goes here)";
const char* const kStaticFrameFormat = "Frame: %d";

} // namespace

CStaticEffectDlg::CStaticEffectDlg(CImageEffect& effect, float framesPerSecond, DialogRunner runner,
                                   QWidget* parent)
    : QDialog(parent), m_effect(effect), m_runner(std::move(runner)), m_working(effect.Params().Clone())
{
    setWindowTitle(QString::fromUtf8(kStaticCaption));
    Build(framesPerSecond);
    Fill();
}

CStaticEffectDlg::~CStaticEffectDlg() = default;

bool CStaticEffectDlg::Configure(CImageEffect& effect, float framesPerSecond, DialogRunner runner, QWidget* parent)
{
    // The preview applies each change at once: Cancel puts the record back.
    const std::unique_ptr<CEffectParams2D> before = effect.Params().Clone();
    effect.SetConfiguring(true);
    CStaticEffectDlg dialog(effect, framesPerSecond, runner, parent);
    const bool accepted = RunDialog(runner, dialog) == QDialog::Accepted;
    // OK reads the controls once more, whatever the last change showed.
    if (accepted)
        dialog.Commit();
    effect.SetConfiguring(false);
    effect.ReplaceParams(accepted ? dialog.GetParams() : *before);
    if (accepted)
        effect.ApplyKeys();
    return accepted;
}

void CStaticEffectDlg::Build(float framesPerSecond)
{
    auto* layout = new QVBoxLayout(this);
    const EffectControlGroup group = BuildEffectControlGroup(this, m_runner, framesPerSecond);
    m_enable = group.enable;
    m_reverse = group.reverse;
    m_fade = group.fade;
    m_easeBox = group.easeBox;
    m_options = group.options;
    m_ease = group.ease;
    m_length = group.length;
    layout->addWidget(group.box);

    auto* preview = new QGroupBox(QStringLiteral("Preview"), this);
    auto* previewLayout = new QVBoxLayout(preview);
    m_trackbar = new QSlider(Qt::Horizontal, preview);
    m_frameLabel = new QLabel(QString::fromUtf8(kStaticNoFrameYet), preview);
    m_preview = new QCheckBox(QStringLiteral("Preview"), preview);
    m_preview->setChecked(true);
    previewLayout->addWidget(m_trackbar);
    previewLayout->addWidget(m_frameLabel);
    previewLayout->addWidget(m_preview);
    layout->addWidget(preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QCheckBox* check : {m_enable, m_reverse, m_fade, m_preview})
        connect(check, &QCheckBox::toggled, this, [this] { OnChanged(); });
    // After the ease controls have taken the click.
    connect(m_easeBox, &QCheckBox::clicked, this, [this] { OnChanged(); });
    connect(m_options, &QPushButton::clicked, this, [this] { OnChanged(); });
    connect(m_length, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnChanged(); });
    connect(m_trackbar, &QSlider::valueChanged, this, [this] { OnChanged(); });
}

void CStaticEffectDlg::Fill()
{
    m_filling = true;
    const CEffectParams2D& p = *m_working;
    m_enable->setChecked(p.m_bEnabled);
    m_reverse->setChecked(p.m_bReversed);
    m_fade->setChecked(p.m_bFade);
    m_ease->SetValues(p.m_nEaseType, p.m_nEaseTime);
    m_length->SetFrames(p.m_nEndFrame - p.m_nStartFrame);
    m_trackbar->setRange(0, std::max(0, p.m_nEndFrame - p.m_nStartFrame));
    m_trackbar->setValue(0);
    m_frameLabel->setText(QString::asprintf(kStaticFrameFormat, 0));
    m_filling = false;
}

void CStaticEffectDlg::Commit()
{
    CEffectParams2D& p = *m_working;
    p.m_bEnabled = m_enable->isChecked();
    p.m_bReversed = m_reverse->isChecked();
    p.m_bFade = m_fade->isChecked();
    p.m_nEaseType = m_ease->GetType();
    p.m_nEaseTime = m_ease->GetTime();
    p.m_nEndFrame = p.m_nStartFrame + m_length->GetFrames();
}

bool CStaticEffectDlg::DiffersFromEffect() const
{
    const CEffectParams2D& a = *m_working;
    const CEffectParams2D& b = m_effect.Params();
    return a.m_bEnabled != b.m_bEnabled || a.m_bReversed != b.m_bReversed || a.m_bFade != b.m_bFade ||
           a.m_nEaseType != b.m_nEaseType || a.m_nEaseTime != b.m_nEaseTime || a.m_nEndFrame != b.m_nEndFrame;
}

void CStaticEffectDlg::OnChanged()
{
    if (m_filling)
        return;
    Commit();
    const int32_t length = std::max(0, m_working->m_nEndFrame - m_working->m_nStartFrame);
    m_filling = true;
    m_trackbar->setMaximum(length);
    m_filling = false;
    const int32_t position = m_trackbar->value();
    m_frameLabel->setText(QString::asprintf(kStaticFrameFormat, position));
    if (DiffersFromEffect())
        m_effect.ReplaceParams(*m_working);
    // An effect without length shows its start; the value is then not forced.
    const double value = length > 0 ? static_cast<double>(position) / length : 0.0;
    m_effect.PreviewFrame(position, value, length > 0, m_preview->isChecked());
}

} // namespace orvia::ui
