#include "ui/effectdialogs/TypeOnCurveDlg.h"

#include "effects/paths/FxData.h"
#include "effects/paths/FxOp.h"
#include "effects/paths/SplineWindow.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/effectdialogs/PathEditor.h"
#include "ui/controls/TimeCode.h"
#include "ui/texttools/PelmarInitRichEdit.h"
#include "ui/texttools/WideRichEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr float kShowAtRate = 29.97f;
constexpr double kBaselineRange = 100.0;

float Member(const PathEditorSegment& segment, const char* name)
{
    return static_cast<float>(segment.Get(name).Real());
}

} // namespace

CTypeOnCurveDlg::CTypeOnCurveDlg(CFxData& path, const SplineEditSettings& settings, QWidget* parent)
    : QDialog(parent), m_path(path)
{
    setWindowTitle(QStringLiteral("Spline Editor"));
    Build(settings);
    LoadFieldFont();
    FillPathEditor();
}

void CTypeOnCurveDlg::LoadFieldFont()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kSettingsSection);
    const QString face = store.GetProfileString(section, QStringLiteral("Font Name"));
    const int height = store.GetProfileInt(section, QStringLiteral("Font Height"), 0);
    QFont font = m_text->font();
    if (!face.isEmpty()) {
        font.setFamily(face);
    }
    if (height > 0) {
        font.setPixelSize(height);
    }
    m_text->setFont(font);
}

void CTypeOnCurveDlg::SaveFieldFont() const
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kSettingsSection);
    store.WriteProfileString(section, QStringLiteral("Font Name"), m_text->font().family());
    store.WriteProfileInt(section, QStringLiteral("Font Height"), QFontInfo(m_text->font()).pixelSize());
}

void CTypeOnCurveDlg::done(int result)
{
    SaveFieldFont();
    QDialog::done(result);
}

void CTypeOnCurveDlg::Build(const SplineEditSettings& settings)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_text = CPelmarInitRichEdit::MakeField(this, 0, false);
    m_text->SetWindowTextW(settings.text.isEmpty() ? QString::fromLatin1(kDefaultText) : settings.text);
    m_text->selectAll();
    form->addRow(QStringLiteral("&Text"), m_text);
    layout->addLayout(form);

    auto* tools = new QHBoxLayout;
    auto* pointTool = new QRadioButton(QStringLiteral("&Points"), this);
    auto* arcTool = new QRadioButton(QStringLiteral("A&rcs"), this);
    pointTool->setChecked(true);
    tools->addWidget(pointTool);
    tools->addWidget(arcTool);
    auto* clear = new QPushButton(QStringLiteral("C&lear Path"), this);
    tools->addWidget(clear);
    layout->addLayout(tools);
    m_editor = new CPathEditor(this);
    layout->addWidget(m_editor, 1);
    connect(pointTool, &QRadioButton::toggled, this, [this](bool on) {
        m_editor->SetTool(on ? CPathEditor::Tool::Point : CPathEditor::Tool::Arc);
    });
    connect(clear, &QPushButton::clicked, m_editor, &CPathEditor::Clear);

    auto* fades = new QFormLayout;
    m_fadeIn = new QSlider(Qt::Horizontal, this);
    m_fadeIn->setRange(0, kMostFade);
    m_fadeIn->setValue(settings.fadeIn);
    m_fadeOut = new QSlider(Qt::Horizontal, this);
    m_fadeOut->setRange(0, kMostFade);
    m_fadeOut->setValue(settings.fadeOut);
    fades->addRow(QStringLiteral("Fade &In"), m_fadeIn);
    fades->addRow(QStringLiteral("&Fade Out"), m_fadeOut);
    m_baseline = new QDoubleSpinBox(this);
    m_baseline->setRange(-kBaselineRange, kBaselineRange);
    m_baseline->setSingleStep(0.1);
    m_baseline->setDecimals(1);
    m_baseline->setValue(settings.baseline);
    fades->addRow(QStringLiteral("&Baseline Offset"), m_baseline);
    layout->addLayout(fades);

    auto* mode = new QHBoxLayout;
    m_showAt = new QRadioButton(QStringLiteral("&Show Text At"), this);
    m_animate = new QRadioButton(QStringLiteral("&Animate"), this);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_showAt);
    modes->addButton(m_animate);
    m_showAtFrames = new CTimeCode(this);
    m_showAtFrames->SetFrameRate(kShowAtRate);
    m_showAtFrames->SetFrames(settings.showAt);
    (settings.mode == SplineEditSettings::kShowTextAt ? m_showAt : m_animate)->setChecked(true);
    m_showAtFrames->setEnabled(settings.mode == SplineEditSettings::kShowTextAt);
    connect(m_showAt, &QRadioButton::clicked, this, [this] { OnModeClicked(); });
    connect(m_animate, &QRadioButton::clicked, this, [this] { OnModeClicked(); });
    mode->addWidget(m_showAt);
    mode->addWidget(m_showAtFrames);
    mode->addWidget(m_animate);
    layout->addLayout(mode);
    m_reverse = new QCheckBox(QStringLiteral("Use &Reverse Path"), this);
    layout->addWidget(m_reverse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CTypeOnCurveDlg::FillPathEditor()
{
    using namespace orvia::paths;
    for (size_t i = 0; i < m_path.GetOpCount(); ++i) {
        const auto* op = dynamic_cast<const CFxOp*>(m_path.GetOp(i));
        if (!op) {
            continue;
        }
        const CFxOp::Params& p = op->GetParams();
        if (op->Kind() == kArc) {
            m_editor->AddArc(p[kXCenter], p[kYCenter], p[kRadius], p[kAspect], p[kSpiral], p[kStart], p[kEnd]);
        } else if (op->Kind() == kPoint) {
            m_editor->AddPoint(p[kStart], p[kXCenter], p[kRadius], p[kAspect], p[kYCenter]);
        }
    }
}

void CTypeOnCurveDlg::OnModeClicked()
{
    m_showAtFrames->setEnabled(m_showAt->isChecked());
}

SplineEditSettings CTypeOnCurveDlg::Settings() const
{
    SplineEditSettings settings;
    settings.text = m_text->GetWindowTextW();
    settings.baseline = static_cast<float>(m_baseline->value());
    settings.fadeIn = m_fadeIn->value();
    settings.fadeOut = m_fadeOut->value();
    settings.mode = m_showAt->isChecked() ? SplineEditSettings::kShowTextAt : SplineEditSettings::kAnimate;
    settings.showAt = m_showAtFrames->GetFrames();
    return settings;
}

bool CTypeOnCurveDlg::TakePath()
{
    m_path.Clear();
    const int32_t count = m_editor->GetSegmentCount();
    if (count == 0) {
        return false;
    }
    const bool reverse = m_reverse->isChecked();
    for (int32_t step = 0; step < count; ++step) {
        PathEditorSegment segment;
        if (!m_editor->GetSegment(reverse ? count - 1 - step : step, &segment)) {
            break;
        }
        const int32_t kind = static_cast<int32_t>(segment.Get("Kind").Int64());
        if (kind == PathEditorSegment::kArc) {
            m_path.AddArc(Member(segment, "XCenter"), Member(segment, "YCenter"), Member(segment, "Radius"),
                          Member(segment, "Aspect"), Member(segment, "Spiral"), Member(segment, "Start"),
                          Member(segment, "End"));
        } else if (kind == PathEditorSegment::kPoint) {
            m_path.AddPoint(Member(segment, "XCenter"), Member(segment, "YCenter"), Member(segment, "HeadExtent"),
                            Member(segment, "TailExtent"), Member(segment, "Rotation"));
        }
    }
    return true;
}

void CTypeOnCurveDlg::accept()
{
    if (!TakePath()) {
        PromptRequest request;
        request.text = QString::fromLatin1(CSplineWindow::kNoPathMessage);
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Ask(request);
        return;
    }
    QDialog::accept();
}

} // namespace orvia::ui
