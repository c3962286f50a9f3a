#include "ui/properties/FontStylePage.h"

#include "ui/controls/CircularSlider.h"
#include "ui/controls/SpinEditBase.h"
#include "ui/effectdialogs/FontSample.h"
#include "ui/fonts/TTFontPreviewDlg.h"
#include "ui/properties/DlgControls.h"
#include "ui/properties/StyleDoc.h"

#include "mainframe/ports/FrameWindow.h"
#include "platform/messaging/MessageReceiver.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "text/ports/LegacyFontTable.h"
#include "views/drops/BrowserDropTarget.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

using orvia::ui::CSpinEdit;
using Field = CFontStylePage::Field;

constexpr int32_t kFontPageRegularWeight = 400;
constexpr uint8_t kFontPageCharSet = 1;
constexpr int kFontPageDialNorth = 90;
constexpr int32_t kFontPageRotationMax = 359;
constexpr int kFontPageFilterShift = 8;
constexpr int32_t kFontPageFilterMask = 0xFF;
constexpr int kFontPageWeightShift = 16;
constexpr uint32_t kFontPageItalicMask = 0xFF;
constexpr uint16_t kFontPageArabic = 0x01;
constexpr uint16_t kFontPagePrimaryMask = 0x3FF;
constexpr int32_t kFontPageApplied = 1;
constexpr const char* kFontPageUnderlineSuffix = " Underline";
constexpr const char* kFontPageRgbFont = "RGB Font";
constexpr const char* kFontPageMachineFont = "Varanox! Machine Font";

// Each spin's dialog id, label and parameters (minimum, maximum, step,
// large step) and whether it shows one decimal.
struct FontPageSpinSpec
{
    int id;
    const char* label;
    double minimum;
    double maximum;
    double step;
    double largeStep;
    int16_t decimals; // 0: whole numbers
};

constexpr FontPageSpinSpec kFontPageSpins[] = {
    {1230, "Size", 8, 1000, 1, 5, 0},
    {1224, "As&pect", 0.001, 10, 0.1, 1, 3},
    {1220, "&Kerning", -25, 25, 1, 5, 0},
    {1221, "Space Wi&dth", 0, 50, 1, 5, 0},
    {1222, "&Leading", -75, 75, 1, 5, 0},
    {1226, "H Shear", -5, 5, 0.01, 1, 2},
    {1228, "V Shear", -5, 5, 0.01, 1, 2},
    {1219, "&Rotate", 0, 359, 1, 5, 0},
    {2826, "Horizontal", 0, 50, 1, 5, 0},
    {2827, "Vertical", 0, 50, 1, 5, 0},
};
static_assert(std::size(kFontPageSpins) == static_cast<size_t>(Field::Count));

constexpr int kFontPageFaceBoxId = 1120;
constexpr int kFontPageStyleBoxId = 1115;
constexpr int kFontPagePreviewId = 1280;
constexpr int kFontPageSliderId = 1256;
constexpr int kFontPageDialId = 1216;
constexpr int kFontPageApplyId = 1429;

bool FontPageIsUnderlineStyle(const QString& text)
{
    const QString suffix = QString::fromLatin1(kFontPageUnderlineSuffix);
    return text.size() > suffix.size() && text.endsWith(suffix);
}

// The face preview button's picture: a character map, a grid of cells
// with a "T" in the picked one.
constexpr int kFontPagePreviewIconSize = 16;
constexpr int kFontPagePreviewIconCell = 7;

QIcon FontPagePreviewIcon()
{
    QPixmap picture(kFontPagePreviewIconSize, kFontPagePreviewIconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor lines(Qt::black);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRect cell(1 + column * kFontPagePreviewIconCell, 1 + row * kFontPagePreviewIconCell,
                             kFontPagePreviewIconCell, kFontPagePreviewIconCell);
            painter.fillRect(cell, row == 0 && column == 0 ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
            painter.setPen(lines);
            painter.drawRect(cell);
        }
    }
    // The "T" of the picked cell.
    painter.drawLine(3, 3, 6, 3);
    painter.drawLine(4, 3, 4, 6);
    painter.drawLine(5, 3, 5, 6);
    painter.end();
    return QIcon(picture);
}

uint32_t FontPageStyleData(int32_t weight, bool italic)
{
    return (static_cast<uint32_t>(weight) << kFontPageWeightShift) | (italic ? 1u : 0u);
}

} // namespace

CFontStylePage::CFontStylePage(QWidget* parent)
    : QWidget(parent), m_catalogue(orvia::ui::SystemFontStyleCatalogue()),
      m_pluginMode(CSceneGraph::IsEditingSystemMode()), m_languageId(orvia::ui::FontStyleInputLanguage())
{
    setProperty(orvia::ui::kControlIdProperty, kDialogId);
    BuildControls();
    // As the dialog starts: the controls first, while the face box is empty,
    // then the faces, then the current face shown.
    LoadControls();
    SetCatalogue(m_catalogue);
    m_dial->Enable(true);
    // The keyboard's input language changing lists its fonts (plug-in mode).
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(QGuiApplication::inputMethod(), &QInputMethod::localeChanged, this,
                [this] { OnInputLanguageChanged(orvia::ui::FontStyleInputLanguage()); });
    }
}

CFontStylePage::~CFontStylePage() = default;

void CFontStylePage::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* faces = new QGridLayout();
    m_faceBox = new QComboBox(this);
    m_faceBox->setEditable(true);
    m_faceBox->setInsertPolicy(QComboBox::NoInsert);
    orvia::ui::SetDlgControlId(m_faceBox, kFontPageFaceBoxId);
    m_styleBox = new QComboBox(this);
    orvia::ui::SetDlgControlId(m_styleBox, kFontPageStyleBoxId);
    // An icon button: its picture instead of the caption "&b", whose Alt+B
    // still presses it.
    m_preview = new QPushButton(this);
    m_preview->setIcon(FontPagePreviewIcon());
    m_preview->setShortcut(QKeySequence(QStringLiteral("Alt+B")));
    m_preview->setAccessibleName(QStringLiteral("&b"));
    orvia::ui::SetDlgControlId(m_preview, kFontPagePreviewId);
    m_preview->setToolTip(QStringLiteral("Truetype Font Preview"));
    faces->addWidget(m_faceBox, 0, 0);
    faces->addWidget(m_preview, 0, 1);
    faces->addWidget(m_styleBox, 1, 0, 1, 2);
    layout->addLayout(faces);

    auto* values = new QGridLayout();
    for (int i = 0; i < static_cast<int>(Field::Count); ++i) {
        const FontPageSpinSpec& spec = kFontPageSpins[i];
        auto* spin = new CSpinEdit(this);
        orvia::ui::SetDlgControlId(spin, spec.id);
        if (spec.decimals > 0)
            spin->SetShortProperty1(spec.decimals);
        spin->SetShortProperty2(1);
        spin->SetParameters(spec.minimum, spec.maximum, spec.minimum, spec.step, spec.largeStep);
        m_spins[i] = spin;
        values->addWidget(new QLabel(QString::fromLatin1(spec.label), this), i, 0);
        values->addWidget(spin, i, 1);
        const auto field = static_cast<Field>(i);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field](double value) { OnSpin(field, value); });
    }
    m_sizeSlider = new QSlider(Qt::Horizontal, this);
    orvia::ui::SetDlgControlId(m_sizeSlider, kFontPageSliderId);
    m_sizeSlider->setRange(kMinimumSize, kMaximumSize);
    values->addWidget(m_sizeSlider, 0, 2);
    m_dial = new orvia::ui::CCircularSlider(this);
    orvia::ui::SetDlgControlId(m_dial, kFontPageDialId);
    values->addWidget(m_dial, static_cast<int>(Field::Rotation), 2);
    layout->addLayout(values);

    m_apply = new QPushButton(QStringLiteral("&APPLY"), this);
    orvia::ui::SetDlgControlId(m_apply, kFontPageApplyId);
    layout->addWidget(m_apply);
    m_sample = new CFontSample(this);
    m_sample->setToolTip(QStringLiteral("Sample Character in Current Font"));
    layout->addWidget(m_sample);
    layout->addStretch(1);
    RegisterStyleDrop();

    connect(m_faceBox, &QComboBox::activated, this, [this](int) { OnFaceChosen(); });
    connect(m_styleBox, &QComboBox::activated, this, [this](int) { OnStyleChosen(); });
    connect(m_sizeSlider, &QAbstractSlider::actionTriggered, this, [this](int action) {
        static constexpr struct
        {
            int action;
            int code;
        } kFontPageSliderCodes[] = {
            {QAbstractSlider::SliderSingleStepSub, kLineLeft}, {QAbstractSlider::SliderSingleStepAdd, kLineRight},
            {QAbstractSlider::SliderPageStepSub, kPageLeft},   {QAbstractSlider::SliderPageStepAdd, kPageRight},
            {QAbstractSlider::SliderToMinimum, kLeftmost},     {QAbstractSlider::SliderToMaximum, kRightmost},
            {QAbstractSlider::SliderMove, kThumbTrack},
        };
        for (const auto& entry : kFontPageSliderCodes) {
            if (entry.action == action)
                OnSizeScroll(entry.code, m_sizeSlider->sliderPosition());
        }
    });
    connect(m_dial, &QDial::valueChanged, this, [this](int value) {
        if (!m_loading)
            OnDialChange(value);
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApplyClicked(); });
    connect(m_preview, &QPushButton::clicked, this, [this] { OnPreviewClicked(); });
}

void CFontStylePage::SetCatalogue(orvia::ui::CFontStyleCatalogue catalogue)
{
    m_catalogue = std::move(catalogue);
    if (m_pluginMode)
        OnInputLanguageChanged(m_languageId);
    else
        FillFaceBox(m_catalogue.allFamilies ? m_catalogue.allFamilies() : QStringList());
    SelectCurrentFont(false);
}

void CFontStylePage::FillFaceBox(const QStringList& families)
{
    QStringList sorted = families;
    sorted.sort(Qt::CaseInsensitive);
    m_faceBox->clear();
    m_faceBox->addItems(sorted);
    m_faceBox->setCurrentIndex(-1);
}

bool CFontStylePage::IsArabicPluginLayout() const
{
    return m_pluginMode && (m_languageId & kFontPagePrimaryMask) == kFontPageArabic;
}

void CFontStylePage::FillStyleBox(const QString& face)
{
    m_styleBox->clear();
    if (!m_catalogue.faceStyles)
        return;
    const bool arabic = IsArabicPluginLayout();
    const QString suffix = QString::fromLatin1(kFontPageUnderlineSuffix);
    for (const orvia::ui::FontStyleFace& style : m_catalogue.faceStyles(face)) {
        if (m_styleBox->findText(style.style, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            continue;
        if (arabic && style.italic)
            continue;
        const uint32_t data = FontPageStyleData(style.weight, style.italic);
        const bool regular = style.weight == kFontPageRegularWeight && !style.italic;
        const int at = regular ? 0 : m_styleBox->count();
        m_styleBox->insertItem(at, style.style, data);
        if (!arabic)
            m_styleBox->insertItem(at + 1, style.style + suffix, data);
    }
}

QString CFontStylePage::CurrentStyleName() const
{
    const orvia::LogFontA& font = m_style ? m_style->CurrentFont() : m_font;
    QString name;
    if (font.lfWeight > kFontPageRegularWeight)
        name += QStringLiteral("Bold ");
    if (font.lfItalic)
        name += QStringLiteral("Italic");
    if (name.isEmpty())
        name = QStringLiteral("Regular");
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

void CFontStylePage::ShowStatus(const QString& text)
{
    m_lastStatus = text;
    if (orvia::IFrameWindow* frame = orvia::Service<orvia::IFrameWindow>())
        frame->ShowStatusMessage(text);
}

void CFontStylePage::SelectStyle(int32_t weight, bool italic, bool underline)
{
    for (int i = 0; i < m_styleBox->count(); ++i) {
        const uint32_t data = m_styleBox->itemData(i).toUInt();
        if (static_cast<int32_t>(data >> kFontPageWeightShift) != weight || ((data & kFontPageItalicMask) != 0) != italic)
            continue;
        const int chosen = underline && i + 1 < m_styleBox->count() ? i + 1 : i;
        m_styleBox->setCurrentIndex(chosen);
        m_styleName = m_styleBox->currentText();
        return;
    }
    if (m_styleBox->count() == 0)
        return;
    ShowStatus(CurrentStyleName() + QStringLiteral(" style for font ") + m_faceName + QStringLiteral(" does not exist"));
    m_styleBox->setCurrentIndex(0);
    m_styleName = m_styleBox->currentText();
    BuildLogFont(false);
    ApplyToStyle();
}

void CFontStylePage::SelectCurrentFont(bool fromStyle)
{
    if (fromStyle && m_style)
        m_faceName = orvia::engine2d::FaceNameOf(m_style->CurrentFont());
    const int found = m_faceName.isEmpty() ? -1 : m_faceBox->findText(m_faceName, Qt::MatchFixedString);
    if (found >= 0) {
        m_faceBox->setCurrentIndex(found);
        FillStyleBox(m_faceName);
        SelectStyle(m_font.lfWeight, m_font.lfItalic != 0, m_font.lfUnderline != 0);
        return;
    }
    m_faceBox->setCurrentIndex(-1);
    m_faceBox->setEditText(m_faceName);
    if (m_faceName.isEmpty())
        return;
    const orvia::LogFontA& current = m_style ? m_style->CurrentFont() : m_font;
    if (orvia::IsVaranoxFont(current)) {
        // A font of the legacy font table: its one style, and whether the
        // table holds it.
        m_styleBox->clear();
        m_styleBox->addItem(QString::fromLatin1(kFontPageMachineFont),
                            FontPageStyleData(current.lfWeight, current.lfItalic != 0));
        m_styleBox->setCurrentIndex(0);
        m_styleName = m_styleBox->currentText();
        if (!orvia::IsLegacyMachineFontLoaded(orvia::Service<orvia::ILegacyFontTable>(), m_faceName))
            ShowStatus(m_faceName + QStringLiteral(" not loaded!"));
        return;
    }
    if (!m_style)
        return;
    m_styleBox->clear();
    if (m_style->CurrentEffects().GetBitmapFontPointer()) {
        m_styleBox->addItem(QString::fromLatin1(kFontPageRgbFont),
                            FontPageStyleData(current.lfWeight, current.lfItalic != 0));
    } else {
        QString name = CurrentStyleName();
        if (current.lfUnderline)
            name += QString::fromLatin1(kFontPageUnderlineSuffix);
        m_styleBox->addItem(name, FontPageStyleData(current.lfWeight, current.lfItalic != 0));
        ShowStatus(QStringLiteral("Font ") + m_faceName + QStringLiteral(" does not exist"));
    }
    m_styleBox->setCurrentIndex(0);
    m_styleName = m_styleBox->currentText();
}

void CFontStylePage::BuildLogFont(bool measureSpace)
{
    if (m_faceName.isEmpty())
        return;
    m_font = orvia::LogFontA{};
    m_font.lfHeight = m_size;
    m_font.lfWeight = kFontPageRegularWeight;
    m_font.lfCharSet = kFontPageCharSet;
    orvia::engine2d::SetFaceName(m_font, m_faceName);
    if (m_styleBox->currentIndex() >= 0) {
        const uint32_t data = m_styleBox->currentData().toUInt();
        m_font.lfWeight = static_cast<int32_t>(data >> kFontPageWeightShift);
        m_font.lfItalic = static_cast<uint8_t>(data & kFontPageItalicMask);
        m_font.lfUnderline = FontPageIsUnderlineStyle(m_styleBox->currentText()) ? 1 : 0;
    }
    if (measureSpace) {
        if (m_catalogue.spaceWidth)
            m_spaceWidth = m_catalogue.spaceWidth(m_faceName, m_size);
        LoadControls();
    }
}

void CFontStylePage::DrawSample(bool force)
{
    if (!m_style)
        return;
    if (force || m_style->IsStyleChanged()) {
        m_sample->SetEffects(m_style->CurrentEffects());
        m_style->MarkStyleDrawn();
    }
}

void CFontStylePage::ApplyToStyle()
{
    if (m_rotation != 0 && m_font.lfUnderline) {
        if (m_styleBox->currentIndex() >= 0) {
            const QString text = m_styleBox->currentText();
            const int cut = text.indexOf(QString::fromLatin1(kFontPageUnderlineSuffix));
            const int plain = m_styleBox->findText(cut >= 0 ? text.left(cut) : text,
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (plain >= 0) {
                m_styleBox->setCurrentIndex(plain);
                m_styleName = m_styleBox->currentText();
            }
        }
        m_font.lfUnderline = 0;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(orvia::PromptRequest::FromType(
            QString::fromLatin1(kUnderlineRefused), orvia::MB_OK | orvia::MB_ICONEXCLAMATION, orvia::IDOK));
    }
    if (m_style) {
        m_style->CurrentFont() = m_font;
        EFFPAR& effects = m_style->CurrentEffects();
        effects.rotate = m_rotation;
        effects.leading = m_leading;
        effects.kerning = m_kerning;
        effects.spaceWidth = m_spaceWidth;
        effects.hShear = m_hShear;
        effects.vShear = m_vShear;
        effects.aspect = m_aspect;
        effects.antiAliasFilter = (m_filterH << kFontPageFilterShift) | m_filterV;
        effects.SetBitmapFontPointer(nullptr);
        DrawSample(false);
        effects.updateFlag = 0;
    }
    m_modified = true;
}

void CFontStylePage::LoadControls()
{
    const bool wasLoading = m_loading;
    m_loading = true;
    m_dial->SetAngle(kFontPageDialNorth - m_rotation);
    Spin(Field::Rotation)->SetValue(m_rotation);
    Spin(Field::Size)->SetValue(m_size);
    Spin(Field::Kerning)->SetValue(m_kerning);
    Spin(Field::Leading)->SetValue(m_leading);
    Spin(Field::SpaceWidth)->SetValue(m_spaceWidth);
    Spin(Field::Aspect)->SetValue(m_aspect);
    Spin(Field::VShear)->SetValue(m_vShear);
    Spin(Field::HShear)->SetValue(m_hShear);
    m_sizeSlider->setSliderPosition(m_size);
    SelectCurrentFont(false);
    if (m_style) {
        auto* sheet = parentWidget() ? qobject_cast<QTabWidget*>(parentWidget()->parentWidget()) : nullptr;
        if (!sheet || sheet->currentWidget() == this)
            DrawSample(false);
        const int32_t filter = m_style->CurrentEffects().antiAliasFilter;
        m_filterH = filter >> kFontPageFilterShift;
        m_filterV = filter & kFontPageFilterMask;
    }
    Spin(Field::FilterH)->SetValue(m_filterH);
    Spin(Field::FilterV)->SetValue(m_filterV);
    m_loading = wasLoading;
}

void CFontStylePage::Refresh(bool force)
{
    if (!m_style)
        return;
    m_font = m_style->CurrentFont();
    m_faceName = orvia::engine2d::FaceNameOf(m_font);
    if (m_font.lfHeight != 0)
        m_size = std::abs(m_font.lfHeight);
    const EFFPAR& effects = m_style->CurrentEffects();
    m_rotation = effects.rotate;
    m_leading = effects.leading;
    m_kerning = effects.kerning;
    m_spaceWidth = effects.spaceWidth;
    m_hShear = effects.hShear;
    m_vShear = effects.vShear;
    m_aspect = effects.aspect;
    if (m_rotation != 0 && m_font.lfUnderline) {
        // Rotated text takes no underline: the style loses it at once.
        m_style->CurrentFont().lfUnderline = 0;
        force = true;
    }
    if (force) {
        LoadControls();
        ApplyToStyle();
    }
}

void CFontStylePage::SetFaceName(const QString& name)
{
    m_faceName = name;
    LoadControls();
    BuildLogFont(true);
    ApplyToStyle();
}

void CFontStylePage::OnInputLanguageChanged(uint16_t languageId)
{
    m_languageId = languageId;
    auto* sheet = parentWidget() ? qobject_cast<QTabWidget*>(parentWidget()->parentWidget()) : nullptr;
    if (sheet && sheet->currentWidget() == this && m_style && !m_style->CurrentEffects().GetBitmapFontPointer())
        DrawSample(true);
    if (!m_pluginMode)
        return;
    const int32_t charset = orvia::ui::FontStyleCharsetOfLanguage(languageId);
    if (charset >= 0) {
        FillFaceBox(m_catalogue.charsetFamilies ? m_catalogue.charsetFamilies(charset) : QStringList());
    } else {
        const QString face = orvia::ui::FontStyleLanguageFace(languageId);
        if (!face.isEmpty())
            FillFaceBox(m_catalogue.faceFamilies ? m_catalogue.faceFamilies(face) : QStringList());
        else
            FillFaceBox(m_catalogue.allFamilies ? m_catalogue.allFamilies() : QStringList());
    }
    SelectCurrentFont(false);
}

void CFontStylePage::OnFaceChosen()
{
    if (m_faceBox->currentIndex() < 0)
        return;
    m_faceName = m_faceBox->currentText();
    if (!m_faceName.isEmpty())
        FillStyleBox(m_faceName);
    if (!m_style) {
        m_styleBox->setCurrentIndex(m_styleBox->count() > 0 ? 0 : -1);
        m_styleName = m_styleBox->currentText();
    } else {
        SelectStyle(m_font.lfWeight, m_font.lfItalic != 0, m_font.lfUnderline == 1);
    }
    BuildLogFont(true);
    ApplyToStyle();
}

void CFontStylePage::OnStyleChosen()
{
    m_styleName = m_styleBox->currentText();
    BuildLogFont(true);
    ApplyToStyle();
}

void CFontStylePage::OnSizeScroll(int code, int position)
{
    switch (code) {
    case kLineLeft:
        if (m_size > 1)
            --m_size;
        break;
    case kLineRight:
        ++m_size;
        break;
    case kPageLeft:
    case kLeftmost:
        m_size = kMinimumSize;
        break;
    case kPageRight:
    case kRightmost:
        m_size += 2;
        break;
    case kThumbPosition:
    case kThumbTrack:
        m_size = position;
        break;
    default:
        break;
    }
    const bool wasLoading = m_loading;
    m_loading = true;
    m_sizeSlider->setSliderPosition(m_size);
    Spin(Field::Size)->SetValue(m_size);
    m_loading = wasLoading;
    BuildLogFont(true);
    ApplyToStyle();
}

void CFontStylePage::OnDialChange(double value)
{
    const bool wasLoading = m_loading;
    m_loading = true;
    m_rotation = orvia::ui::AngleToDialValue(value, 0, kFontPageRotationMax, Spin(Field::Rotation));
    m_dial->SetAngle(kFontPageDialNorth - m_rotation);
    m_loading = wasLoading;
    ApplyToStyle();
}

void CFontStylePage::OnSpin(Field field, double value)
{
    if (m_loading)
        return;
    const auto whole = static_cast<int32_t>(value);
    switch (field) {
    case Field::Size: {
        m_size = whole;
        m_loading = true;
        m_sizeSlider->setSliderPosition(m_size);
        m_loading = false;
        BuildLogFont(true);
        break;
    }
    case Field::Rotation:
        m_rotation = whole;
        m_loading = true;
        m_dial->SetAngle(kFontPageDialNorth - m_rotation);
        m_loading = false;
        break;
    case Field::Aspect: m_aspect = value; break;
    case Field::HShear: m_hShear = value; break;
    case Field::VShear: m_vShear = value; break;
    case Field::Kerning: m_kerning = whole; break;
    case Field::Leading: m_leading = whole; break;
    case Field::SpaceWidth: m_spaceWidth = whole; break;
    case Field::FilterH: m_filterH = whole; break;
    case Field::FilterV: m_filterV = whole; break;
    case Field::Count: break;
    }
    ApplyToStyle();
}

void CFontStylePage::OnApplyClicked()
{
    if (m_style)
        m_style->CurrentEffects().updateFlag = kFontPageApplied;
    if (m_onApply)
        m_onApply();
    m_modified = true;
}

void CFontStylePage::OnPreviewClicked()
{
    orvia::ui::CTTFontPreviewDlg preview(this, m_faceName, m_previewFirst, m_previewLast, window(),
                                         m_catalogue.allFamilies ? m_catalogue.allFamilies() : QStringList());
    if (preview.exec() != QDialog::Accepted)
        return;
    m_faceName = preview.FaceName();
    m_previewFirst = preview.FirstCode();
    m_previewLast = preview.LastCode();
    LoadControls();
    BuildLogFont(true);
    ApplyToStyle();
}

void CFontStylePage::OnSetActive()
{
    if (m_style)
        DrawSample(false);
}
