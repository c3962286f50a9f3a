#include "ui/effectdialogs/CutKindDlg.h"

#include "effects/cuts/CutDirectedParams.h"
#include "effects/cuts/CutEffectParams.h"
#include "effects/cuts/CutHingeParams.h"
#include "effects/cuts/CutWipeParams.h"
#include "ui/effectdialogs/EaseControls.h"
#include "ui/controls/TimeCode.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

// Each kind's caption, its duration label and the title of its direction group.
struct KindLayout
{
    const char* kind;
    const char* caption;
    const char* durationLabel;
    const char* directionGroup;
};

constexpr KindLayout kLayouts[] = {
    {"Dissolve", "Dissolve Configuration", "Effect Duration:", ""},
    {"Static", "Static Configuration", "Effect Length", ""},
    {"Push", "Push Configuration", "Effect Duration:", "Direction"},
    {"Wipe", "Wipe Configuration", "Effect Duration:", "Wipe From : "},
    {"Hinge", "Hinge Configuration", "Effect Duration:", "Hinge To : "},
    {"Page Turn", "Page Turn Configuration", "&Effect Duration:", "&Direction"},
};

constexpr int32_t kMostEdgePercent = 100;
constexpr int32_t kNoOrientation = -1; // Hinge's direction word without its orientation

const KindLayout& LayoutOf(const QString& kind)
{
    for (const KindLayout& layout : kLayouts) {
        if (kind == QLatin1String(layout.kind))
            return layout;
    }
    return kLayouts[0];
}

} // namespace

CCutKindDlg::CCutKindDlg(const CCutEffectParams& params, float framesPerSecond, DialogRunner runner,
                         QWidget* parent)
    : QDialog(parent), m_params(params.Clone())
{
    const KindLayout& kind = LayoutOf(m_params->GetKind());
    setWindowTitle(QString::fromLatin1(kind.caption));
    auto* layout = new QVBoxLayout(this);
    auto* durationRow = new QHBoxLayout;
    durationRow->addWidget(new QLabel(QString::fromLatin1(kind.durationLabel), this));
    m_duration = new CTimeCode(this);
    m_duration->SetFrameRate(framesPerSecond);
    m_duration->SetFrames(m_params->m_nFrames);
    durationRow->addWidget(m_duration);
    layout->addLayout(durationRow);

    auto* directed = dynamic_cast<CCutDirectedParams*>(m_params.get());
    if (directed) {
        m_fade = new QCheckBox(QStringLiteral("Fade"), this);
        m_fade->setChecked(directed->m_bFade);
        layout->addWidget(m_fade);
    }
    if (m_params->GetKind() != QStringLiteral("Static")) {
        auto* easeRow = new QHBoxLayout;
        m_easeBox = new QCheckBox(QStringLiteral("Ease"), this);
        m_options = new QPushButton(QStringLiteral("Options"), this);
        easeRow->addWidget(m_easeBox);
        easeRow->addWidget(m_options);
        layout->addLayout(easeRow);
        m_ease = new CEaseControls(m_easeBox, m_options, std::move(runner), framesPerSecond);
        m_ease->SetValues(m_params->m_nInterp, m_params->m_nEaseLength);
    }
    if (directed) {
        auto* group = new QGroupBox(QString::fromLatin1(kind.directionGroup), this);
        auto* groupLayout = new QVBoxLayout(group);
        AddDirections(*groupLayout, *directed);
        layout->addWidget(group);
    }
    if (const auto* hinge = dynamic_cast<const CCutHingeParams*>(m_params.get())) {
        auto* group = new QGroupBox(QStringLiteral("Orientation"), this);
        auto* groupLayout = new QVBoxLayout(group);
        AddOrientations(*groupLayout, *hinge);
        layout->addWidget(group);
    }
    if (const auto* wipe = dynamic_cast<const CCutWipeParams*>(m_params.get())) {
        auto* group = new QGroupBox(QStringLiteral("Edge Size : "), this);
        auto* groupLayout = new QVBoxLayout(group);
        AddEdgeSize(*groupLayout, *wipe);
        layout->addWidget(group);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

CCutKindDlg::~CCutKindDlg() = default;

void CCutKindDlg::AddDirections(QVBoxLayout& layout, const CCutDirectedParams& directed)
{
    m_directions = new QButtonGroup(this);
    const auto* hinge = dynamic_cast<const CCutHingeParams*>(&directed);
    for (int32_t direction = 0; direction < directed.GetDirectionCount(); ++direction) {
        const QString word = hinge ? hinge->Describe(direction, kNoOrientation) : directed.Describe(direction);
        auto* button = new QRadioButton(word, this);
        m_directions->addButton(button, direction);
        layout.addWidget(button);
    }
    // A direction outside the words (only the settings can hold one) shows no button.
    if (QAbstractButton* current = m_directions->button(directed.m_nDirection))
        current->setChecked(true);
}

void CCutKindDlg::AddOrientations(QVBoxLayout& layout, const CCutHingeParams& hinge)
{
    m_orientations = new QButtonGroup(this);
    auto* inward = new QRadioButton(QStringLiteral("Inward"), this);
    auto* outward = new QRadioButton(QStringLiteral("Outward"), this);
    m_orientations->addButton(inward, CCutHingeParams::kInward);
    m_orientations->addButton(outward, CCutHingeParams::kOutward);
    layout.addWidget(inward);
    layout.addWidget(outward);
    if (QAbstractButton* current = m_orientations->button(hinge.m_nOrientation))
        current->setChecked(true);
}

void CCutKindDlg::AddEdgeSize(QVBoxLayout& layout, const CCutWipeParams& wipe)
{
    auto* row = new QHBoxLayout;
    m_edgeSize = new QSpinBox(this);
    m_edgeSize->setRange(0, kMostEdgePercent);
    m_edgeSize->setValue(wipe.m_nSize);
    row->addWidget(m_edgeSize);
    row->addWidget(new QLabel(QStringLiteral("% Of Image"), this));
    layout.addLayout(row);
}

void CCutKindDlg::accept()
{
    m_duration->interpretText();
    m_params->m_nFrames = m_duration->GetFrames();
    if (m_ease) {
        m_params->m_nInterp = m_ease->GetType();
        m_params->m_nEaseLength = m_ease->GetTime();
    }
    if (auto* directed = dynamic_cast<CCutDirectedParams*>(m_params.get())) {
        directed->m_bFade = m_fade->isChecked();
        // No button chosen keeps the direction the record had.
        if (m_directions->checkedId() >= 0)
            directed->m_nDirection = m_directions->checkedId();
    }
    if (auto* hinge = dynamic_cast<CCutHingeParams*>(m_params.get())) {
        if (m_orientations->checkedId() >= 0)
            hinge->m_nOrientation = m_orientations->checkedId();
    }
    if (auto* wipe = dynamic_cast<CCutWipeParams*>(m_params.get())) {
        m_edgeSize->interpretText();
        wipe->m_nSize = m_edgeSize->value();
    }
    QDialog::accept();
}

} // namespace orvia::ui
