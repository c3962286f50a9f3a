#include "ui/effectdialogs/EffectsStylePage.h"

#include "ui/dialogs/MyFileDialog.h"

#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptService.h"
#include "render/RampImage.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/effectparams/ROVUColorGradient.h"
#include "ui/colour/ColorDlg.h"
#include "ui/effectdialogs/ColourSwatch.h"
#include "ui/effectdialogs/FontEffectEdges.h"
#include "ui/effectdialogs/FontSample.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStyleDirectionMaximum = 359;
constexpr int kStyleSizeMaximum = 200;
constexpr int kStylePercentMaximum = 100;
constexpr int kStylePageStep = 5;
// The ramp picture a fill swatch shows.
constexpr int kStyleRampWidth = 48;
constexpr int kStyleRampHeight = 24;
// The ramp's corner anchors in the colour picker's order: top-left,
// bottom-left, bottom-right, top-right.
constexpr int kStyleRampCorners[CColorDlg::kCorners] = {0, 3, 6, 9};
constexpr double kStylePercentPerByte = 100.0 / 255.0;

struct KindRadio
{
    int32_t kind;
    int id;
    const char* text;
};
constexpr KindRadio kStyleKindRadios[] = {
    {CFontEffectEdges::kOffset, 1223, "Offset"},
    {CFontEffectEdges::kDropShadow, 1225, "&Shadow"},
    {CFontEffectEdges::kBorder, 1227, "&Border"},
    {CFontEffectEdges::kNone, 1229, "&None"},
};

} // namespace

const char* const CEffectsStylePage::kCannotReadTexture = "Cannot read texture file";

CEffectsStylePage::CEffectsStylePage(QWidget* parent)
    : QWidget(parent), m_edges(std::make_unique<CFontEffectEdges>())
{
    setWindowTitle(QStringLiteral("2D Font FX"));
    Build();
    Connect();
    SetStyleRecord(nullptr);
}

CEffectsStylePage::~CEffectsStylePage() = default;

QSpinBox* CEffectsStylePage::AddValue(QWidget* group, int id, int sliderId, int maximum, QSlider** slider)
{
    auto* layout = new QHBoxLayout(group);
    auto* spin = new QSpinBox(group);
    spin->setObjectName(QString::number(id));
    spin->setRange(0, maximum);
    spin->setSingleStep(1);
    spin->setKeyboardTracking(false);
    layout->addWidget(spin);
    if (slider) {
        *slider = new QSlider(Qt::Horizontal, group);
        (*slider)->setObjectName(QString::number(sliderId));
        (*slider)->setRange(0, maximum);
        (*slider)->setSingleStep(1);
        (*slider)->setPageStep(kStylePageStep);
        layout->addWidget(*slider);
        QSlider* paired = *slider;
        // The spin edit and its slider follow each other.
        connect(paired, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, &QSpinBox::valueChanged, paired, &QSlider::setValue);
    }
    return spin;
}

void CEffectsStylePage::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* components = new QGroupBox(QStringLiteral("Co&mponents"), this);
    auto* componentLayout = new QGridLayout(components);
    m_list = new QListWidget(components);
    m_list->setObjectName(QStringLiteral("1237"));
    m_add = new QPushButton(QStringLiteral("A&dd"), components);
    m_add->setObjectName(QStringLiteral("1242"));
    m_cut = new QPushButton(QStringLiteral("&Cut"), components);
    m_cut->setObjectName(QString::number(orvia::cmd::ID_EDIT_CUT));
    m_copy = new QPushButton(QStringLiteral("Cop&y"), components);
    m_copy->setObjectName(QString::number(orvia::cmd::ID_EDIT_COPY));
    m_paste = new QPushButton(QStringLiteral("&Paste"), components);
    m_paste->setObjectName(QString::number(orvia::cmd::ID_EDIT_PASTE));
    componentLayout->addWidget(m_list, 0, 0, 4, 1);
    componentLayout->addWidget(m_add, 0, 1);
    componentLayout->addWidget(m_cut, 1, 1);
    componentLayout->addWidget(m_copy, 2, 1);
    componentLayout->addWidget(m_paste, 3, 1);
    layout->addWidget(components);

    auto* direction = new QGroupBox(QStringLiteral("Direc&tion"), this);
    m_direction = AddValue(direction, 1217, 0, kStyleDirectionMaximum, nullptr);
    layout->addWidget(direction);

    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto* effectsLayout = new QHBoxLayout(effects);
    m_kinds = new QButtonGroup(this);
    for (const KindRadio& radio : kStyleKindRadios) {
        auto* button = new QRadioButton(QString::fromLatin1(radio.text), effects);
        button->setObjectName(QString::number(radio.id));
        m_kinds->addButton(button, radio.kind);
        effectsLayout->addWidget(button);
    }
    layout->addWidget(effects);

    auto* size = new QGroupBox(QStringLiteral("Edge Size"), this);
    m_size = AddValue(size, 1252, 1279, kStyleSizeMaximum, &m_sizeSlider);
    layout->addWidget(size);
    auto* transparency = new QGroupBox(QStringLiteral("Transparency"), this);
    m_transparency = AddValue(transparency, 1269, 1275, kStylePercentMaximum, &m_transparencySlider);
    layout->addWidget(transparency);

    m_fillGroup = new QGroupBox(QStringLiteral("Fill"), this);
    m_fillGroup->setObjectName(QStringLiteral("1281"));
    auto* fillLayout = new QHBoxLayout(m_fillGroup);
    m_swatch = new CColourSwatch(m_fillGroup);
    m_swatch->setObjectName(QStringLiteral("1250"));
    m_colourFill = new QRadioButton(QStringLiteral("Colo&r"), m_fillGroup);
    m_colourFill->setObjectName(QStringLiteral("1248"));
    m_bitmapFill = new QRadioButton(QStringLiteral("B&itmap"), m_fillGroup);
    m_bitmapFill->setObjectName(QStringLiteral("1247"));
    fillLayout->addWidget(m_swatch);
    fillLayout->addWidget(m_colourFill);
    fillLayout->addWidget(m_bitmapFill);
    layout->addWidget(m_fillGroup);

    auto* filter = new QGroupBox(QStringLiteral("Filter"), this);
    m_blur = AddValue(filter, 1270, 1257, kStylePercentMaximum, &m_blurSlider);
    layout->addWidget(filter);

    // The live sample beside "&APPLY".
    auto* bottom = new QHBoxLayout;
    m_sampleView = new CFontSample(this);
    bottom->addWidget(m_sampleView, 1);
    m_apply = new QPushButton(QStringLiteral("&APPLY"), this);
    m_apply->setObjectName(QStringLiteral("1428"));
    bottom->addWidget(m_apply);
    layout->addLayout(bottom);
    layout->addStretch(1);
}

void CEffectsStylePage::Connect()
{
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading) {
            OnSelectComponent();
        }
    });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_cut, &QPushButton::clicked, this, [this] { OnCut(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_paste, &QPushButton::clicked, this, [this] { OnPaste(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) { OnKindChosen(kind); });
    for (QSpinBox* spin : {m_direction, m_size, m_transparency, m_blur}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] { OnValueChanged(); });
    }
    connect(m_colourFill, &QRadioButton::clicked, this, [this] { OnFillKind(); });
    connect(m_bitmapFill, &QRadioButton::clicked, this, [this] { OnFillKind(); });
    m_swatch->SetClickAction([this] { OnSwatchClicked(); });
}

QRadioButton* CEffectsStylePage::KindButton(int32_t kind) const
{
    return static_cast<QRadioButton*>(m_kinds->button(kind));
}

void CEffectsStylePage::SetStyleRecord(EFFPAR* record)
{
    m_record = record;
    m_edges->Load(record);
    FillList(0);
    if (record) {
        m_sampleView->SetEffects(*record);
    }
}

void CEffectsStylePage::OnSetActive()
{
    if (m_activated) {
        m_activated();
    }
    SetStyleRecord(m_record);
}

int32_t CEffectsStylePage::Line() const
{
    return m_list->currentRow();
}

void CEffectsStylePage::FillList(int32_t select)
{
    m_loading = true;
    // The lines may now stand for other edges.
    m_rampSetAside = {};
    m_list->clear();
    if (m_record) {
        for (int32_t line = 0; line < m_edges->LineCount(); ++line) {
            m_list->addItem(m_edges->LineText(line));
        }
        m_list->setCurrentRow(std::clamp(select, 0, m_list->count() - 1));
    }
    m_loading = false;
    LoadComponent();
}

void CEffectsStylePage::OnSelectComponent()
{
    LoadComponent();
}

void CEffectsStylePage::LoadComponent()
{
    m_loading = true;
    const int32_t line = Line();
    const bool edge = m_record && line >= 1;
    const int slot = line - 1;
    m_fillGroup->setTitle(QStringLiteral("Fill for ") + (edge ? QStringLiteral("Edge") : QStringLiteral("Face")));
    for (QWidget* control : {static_cast<QWidget*>(m_direction), static_cast<QWidget*>(m_size),
                             static_cast<QWidget*>(m_sizeSlider)}) {
        control->setEnabled(edge);
    }
    for (QAbstractButton* button : m_kinds->buttons()) {
        button->setEnabled(edge);
    }
    if (m_record) {
        m_record->edgeSetting = edge ? slot : -1;
        if (edge) {
            m_direction->setValue(m_record->edgeAngle[slot]);
            m_size->setValue(m_record->edgeSize[slot]);
            m_transparency->setValue(m_record->edgeTransparency[slot]);
            m_blur->setValue(m_record->edgeBlur[slot]);
            m_swatch->SetColour(m_record->edgeColor[slot]);
            if (QAbstractButton* kind = m_kinds->button(m_edges->KindAt(line))) {
                kind->setChecked(true);
            }
            // "None" only for the last edge, or with no more than two lines.
            KindButton(CFontEffectEdges::kNone)
                ->setEnabled(line == m_edges->LineCount() - 1 || m_edges->LineCount() <= 2);
            const bool bitmap = m_record->edgeHasTexture[slot] != 0 && m_record->edgeHasRamp[slot] == 0;
            (bitmap ? m_bitmapFill : m_colourFill)->setChecked(true);
        } else {
            m_transparency->setValue(m_record->transparency);
            m_blur->setValue(m_record->softness);
            m_swatch->SetColour(m_record->faceColor);
            (m_record->FaceTextureInUse() ? m_bitmapFill : m_colourFill)->setChecked(true);
        }
        m_swatch->SetColourMode(m_colourFill->isChecked());
    }
    ShowRamp(line);
    m_loading = false;
    EnableCommands();
}

void CEffectsStylePage::EnableCommands()
{
    const int32_t line = Line();
    const bool copyable = m_record && line >= 1 && m_edges->KindAt(line) != CFontEffectEdges::kNone;
    m_add->setEnabled(m_record && m_edges->LineCount() < CFontEffectEdges::kMaxLines);
    m_cut->setEnabled(copyable);
    m_copy->setEnabled(copyable);
    m_paste->setEnabled(m_record && line >= 1 && m_edges->HasClip());
    m_apply->setEnabled(m_record != nullptr);
}

void CEffectsStylePage::OnValueChanged()
{
    if (m_loading || !m_record) {
        return;
    }
    const int32_t line = Line();
    if (line >= 1) {
        const int slot = line - 1;
        m_record->edgeAngle[slot] = m_direction->value();
        m_record->edgeSize[slot] = m_size->value();
        m_record->edgeTransparency[slot] = m_transparency->value();
        m_record->edgeBlur[slot] = m_blur->value();
    } else {
        m_record->transparency = m_transparency->value();
        m_record->softness = m_blur->value();
    }
    Refresh();
}

void CEffectsStylePage::OnKindChosen(int32_t kind)
{
    const int32_t line = Line();
    if (m_loading || !m_record || line < 1) {
        return;
    }
    m_edges->SetKind(line, kind);
    m_list->item(line)->setText(m_edges->LineText(line));
    EnableCommands();
    Refresh();
}

void CEffectsStylePage::OnFillKind()
{
    if (m_loading || !m_record) {
        return;
    }
    // Without a selection the face is edited.
    const int32_t line = std::max(Line(), 0);
    if (m_bitmapFill->isChecked()) {
        const QString name = m_chooseFile ? m_chooseFile()
                                          : CMyFileDialog::ChooseFile(this, CMyFileDialog::kKindGraphic, QString(),
                                                                      QString(), QStringLiteral("Bitmap"));
        if (name.isEmpty()) {
            // No file: the fill stays a colour.
            m_colourFill->setChecked(true);
        } else {
            StoreBitmap(name);
            // A bitmap is drawn only while the ramp is off: it is set aside.
            int32_t* ramp = RampSwitchOf(line);
            if (*ramp != 0) {
                *ramp = 0;
                m_rampSetAside[static_cast<size_t>(line)] = true;
            }
        }
    } else {
        if (line >= 1) {
            m_record->edgeHasTexture[line - 1] = 0;
        } else {
            m_record->faceHasTexture = 0;
        }
        // "Colo&r" on a component that had a gradient is the gradient again.
        if (m_rampSetAside[static_cast<size_t>(line)]) {
            *RampSwitchOf(line) = 1;
            m_rampSetAside[static_cast<size_t>(line)] = false;
        }
    }
    m_swatch->SetColourMode(m_colourFill->isChecked());
    ShowRamp(line);
    Refresh();
}

void CEffectsStylePage::StoreBitmap(const QString& name)
{
    const std::string file = name.toStdString();
    const int32_t line = Line();
    if (line >= 1) {
        m_record->SetEdgeTextureName(line - 1, file);
        m_record->edgeHasTexture[line - 1] = file.empty() ? 0 : 1;
    } else {
        m_record->SetFaceTextureName(file);
        m_record->faceHasTexture = file.empty() ? 0 : 1;
    }
}

void CEffectsStylePage::OnSwatchClicked()
{
    if (!m_record) {
        return;
    }
    // Without a selection the face is edited.
    const int32_t line = std::max(Line(), 0);
    if (m_bitmapFill->isChecked()) {
        const QString name = m_chooseFile ? m_chooseFile()
                                          : CMyFileDialog::ChooseFile(this, CMyFileDialog::kKindGraphic, QString(),
                                                                      QString(), QStringLiteral("Bitmap"));
        if (name.isEmpty()) {
            orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
                QString::fromLatin1(kCannotReadTexture), orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
        } else {
            StoreBitmap(name);
        }
        Refresh();
        return;
    }
    if (*RampSwitchOf(line) != 0) {
        PickRamp(line);
        return;
    }
    if (!m_swatch->Choose()) {
        return;
    }
    if (line >= 1) {
        m_record->edgeColor[line - 1] = m_swatch->GetColour();
    } else {
        m_record->faceColor = m_swatch->GetColour();
    }
    Refresh();
}

void CEffectsStylePage::OnAdd()
{
    const int32_t line = m_edges->AddEdge();
    if (line < 0) {
        return;
    }
    FillList(line);
    Refresh();
}

void CEffectsStylePage::OnCut()
{
    const int32_t line = Line();
    if (!m_edges->Cut(line)) {
        return;
    }
    FillList(std::min(line, m_edges->LineCount() - 1));
    Refresh();
}

void CEffectsStylePage::OnCopy()
{
    m_edges->Copy(Line());
    EnableCommands();
}

void CEffectsStylePage::OnPaste()
{
    const int32_t line = m_edges->Paste(Line());
    if (line < 0) {
        return;
    }
    FillList(line);
    Refresh();
}

void CEffectsStylePage::OnApply()
{
    if (!m_record) {
        return;
    }
    m_record->applyMode = kAppliedState;
    m_modified = true;
    if (m_applied) {
        m_applied();
    }
}

void CEffectsStylePage::Refresh()
{
    if (!m_record) {
        return;
    }
    m_record->SetBitmapFontPointer(nullptr);
    m_modified = true;
    m_sampleView->SetEffects(*m_record);
    if (m_sample) {
        m_sample(*m_record);
    }
}

AnchorInformation* CEffectsStylePage::RampOf(int32_t line) const
{
    return line >= 1 ? m_record->edgeRamp[line - 1] : m_record->faceRamp;
}

int32_t* CEffectsStylePage::RampSwitchOf(int32_t line) const
{
    return line >= 1 ? &m_record->edgeHasRamp[line - 1] : &m_record->faceHasRamp;
}

int32_t* CEffectsStylePage::RampCaseOf(int32_t line) const
{
    return line >= 1 ? &m_record->edgeDrawingCase[line - 1] : &m_record->faceDrawingCase;
}

void CEffectsStylePage::ShowRamp(int32_t line)
{
    if (!m_record || line < 0 || *RampSwitchOf(line) == 0) {
        m_swatch->SetFillPicture(QImage());
        return;
    }
    QImage picture(kStyleRampWidth, kStyleRampHeight, QImage::Format_ARGB32);
    if (!orvia::DrawRamp(picture.bits(), picture.width(), picture.height(),
                         static_cast<int32_t>(picture.bytesPerLine()), false, RampOf(line), *RampCaseOf(line))) {
        picture = QImage();
    }
    m_swatch->SetFillPicture(picture);
}

void CEffectsStylePage::PickRamp(int32_t line)
{
    AnchorInformation* ramp = RampOf(line);
    CColorDlg::Colours colours;
    colours.single = false;
    for (int corner = 0; corner < CColorDlg::kCorners; ++corner) {
        const AnchorInformation& anchor = ramp[kStyleRampCorners[corner]];
        colours.gradient[static_cast<size_t>(corner)] = anchor.Color();
        colours.alphas[static_cast<size_t>(corner)] = anchor.alpha;
    }
    colours.singleColour = m_swatch->GetColour();
    if (!CColorDlg::Pick(this, colours, m_runner)) {
        return;
    }
    if (colours.single) {
        // One colour: the ramp goes off and the component takes the colour.
        *RampSwitchOf(line) = 0;
        const auto percent = static_cast<int32_t>(std::lround(colours.transparency * kStylePercentPerByte));
        if (line >= 1) {
            m_record->edgeColor[line - 1] = colours.singleColour;
            m_record->edgeTransparency[line - 1] = percent;
        } else {
            m_record->faceColor = colours.singleColour;
            m_record->transparency = percent;
        }
    } else {
        for (int corner = 0; corner < CColorDlg::kCorners; ++corner) {
            AnchorInformation& anchor = ramp[kStyleRampCorners[corner]];
            anchor.SetColor(colours.gradient[static_cast<size_t>(corner)]);
            anchor.alpha = std::clamp(colours.alphas[static_cast<size_t>(corner)], 0, CColorDlg::kByteMaximum);
            anchor.inUse = 1;
        }
        *RampCaseOf(line) = ROVUColorGradient::DrawingCase(ramp);
    }
    LoadComponent();
    Refresh();
}
