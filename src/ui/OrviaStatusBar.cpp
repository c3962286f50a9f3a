#include "ui/OrviaStatusBar.h"

#include "ui/MainFrameIds.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QResizeEvent>

#include <QFontInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

QString ColorName(int32_t colorRef)
{
    const uint32_t c = static_cast<uint32_t>(colorRef);
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

} // namespace

COrviaStatusBar::COrviaStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, m_progressMaximum);
    m_progress->hide();
}

bool COrviaStatusBar::SetIndicators(const std::vector<uint32_t>& ids)
{
    if (ids.empty())
        return false;
    m_ids = ids;
    m_panes.clear();
    for (uint32_t id : ids) {
        CStatusPaneInfo pane;
        pane.id = id;
        pane.text = orvia::ui::DefaultPaneText(id);
        pane.width = orvia::ui::DefaultPaneWidth(id);
        pane.centred = id == orvia::cmd::ID_INDICATOR_MACRO;
        m_panes.push_back(pane);
    }
    Rebuild();
    return true;
}

bool COrviaStatusBar::AddIndicator(int position, uint32_t id)
{
    if (m_ids.empty() || position < 0 || position > GetPaneCount())
        return false;
    m_ids.insert(m_ids.begin() + position, id);
    CStatusPaneInfo pane;
    pane.id = id;
    pane.text = orvia::ui::DefaultPaneText(id);
    pane.width = orvia::ui::DefaultPaneWidth(id);
    m_panes.insert(m_panes.begin() + position, pane);
    Rebuild();
    return true;
}

bool COrviaStatusBar::RemoveIndicator(uint32_t id)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return false;
    m_ids.erase(m_ids.begin() + index);
    m_panes.erase(m_panes.begin() + index);
    Rebuild();
    return true;
}

int COrviaStatusBar::CommandToIndex(uint32_t id) const
{
    for (int i = 0; i < GetPaneCount(); ++i) {
        if (m_panes[static_cast<size_t>(i)].id == id)
            return i;
    }
    return -1;
}

void COrviaStatusBar::Rebuild()
{
    for (QLabel* label : m_labels) {
        removeWidget(label);
        delete label;
    }
    m_labels.clear();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        auto* label = new QLabel(m_panes[i].text, this);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("pane%1").arg(m_panes[i].id));
        m_labels.push_back(label);
        if (i == 0)
            addWidget(label, 1);
        else
            addPermanentWidget(label, m_panes[i].width == CStatusPaneInfo::kStretch ? 1 : 0);
        ApplyStyle(static_cast<int>(i));
    }
}

void COrviaStatusBar::ApplyStyle(int index)
{
    const CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    QLabel* label = m_labels[static_cast<size_t>(index)];
    QString style;
    if (pane.textColor != CStatusPaneInfo::kDefaultColor)
        style += QStringLiteral("color:%1;").arg(ColorName(pane.textColor));
    if (pane.backgroundColor != CStatusPaneInfo::kDefaultColor)
        style += QStringLiteral("background:%1;").arg(ColorName(pane.backgroundColor));
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
    const Qt::Alignment alignment = pane.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    if (label->alignment() != alignment)
        label->setAlignment(alignment);
    if (pane.width > 0)
        label->setFixedWidth(pane.width);
    else
        label->setMinimumWidth(0);
    label->setEnabled(pane.enabled);
    const QFont font = pane.font ? *pane.font : DefaultFont();
    if (label->font() != font)
        label->setFont(font);
}

bool COrviaStatusBar::SetPaneTextW(int index, const QString& text, bool update)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    if (pane.text == text)
        return true;
    SetPaneRecordText(pane, text);
    if (update)
        m_labels[static_cast<size_t>(index)]->setText(text);
    return true;
}

void COrviaStatusBar::RefreshPane(int index)
{
    if (m_panes.empty())
        return;
    const auto show = [this](size_t pane) {
        QLabel* label = m_labels[pane];
        if (label->text() != m_panes[pane].text)
            label->setText(m_panes[pane].text);
        label->update();
    };
    if (index == -1) {
        for (size_t pane = 0; pane < m_panes.size(); ++pane)
            show(pane);
        update();
    } else if (Valid(index)) {
        show(static_cast<size_t>(index));
    } else {
        return;
    }
    RefreshProgress();
}

QString COrviaStatusBar::GetPaneText(int index) const
{
    return Valid(index) ? m_panes[static_cast<size_t>(index)].text : QString();
}

bool COrviaStatusBar::SetPaneTextColor(int index, int32_t color)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    if (pane.textColor != color) {
        pane.textColor = color;
        ApplyStyle(index);
    }
    return true;
}

int32_t COrviaStatusBar::GetPaneTextColor(int index) const
{
    return Valid(index) ? m_panes[static_cast<size_t>(index)].textColor : CStatusPaneInfo::kDefaultColor;
}

bool COrviaStatusBar::SetPaneBackgroundColor(int index, int32_t color)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    if (pane.backgroundColor != color) {
        pane.backgroundColor = color;
        ApplyStyle(index);
    }
    return true;
}

bool COrviaStatusBar::SetPaneWidth(int index, int32_t width)
{
    if (!Valid(index))
        return false;
    m_panes[static_cast<size_t>(index)].width = width;
    ApplyStyle(index);
    return true;
}

bool COrviaStatusBar::SetPaneEnabled(int index, bool enabled)
{
    if (!Valid(index))
        return false;
    m_panes[static_cast<size_t>(index)].enabled = enabled;
    ApplyStyle(index);
    return true;
}

bool COrviaStatusBar::SetPaneColors(int index, int32_t text, int32_t background)
{
    return SetPaneTextColor(index, text) && SetPaneBackgroundColor(index, background);
}

bool COrviaStatusBar::GetPaneColors(int index, int32_t* text, int32_t* background) const
{
    if (!Valid(index))
        return false;
    const CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    if (text)
        *text = pane.textColor;
    if (background)
        *background = pane.backgroundColor;
    return true;
}

bool COrviaStatusBar::HighlightPane(int index, int32_t background)
{
    return SetPaneFontFace(index, DefaultFont().family(), -12, 700) && SetPaneBackgroundColor(index, background);
}

bool COrviaStatusBar::SetTextFormat(int index, uint32_t flags)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    const bool centred = (flags & kFormatCentre) != 0;
    const bool noPrefix = (flags & kFormatNoPrefix) != 0;
    if (pane.centred != centred || pane.noPrefix != noPrefix) {
        pane.centred = centred;
        pane.noPrefix = noPrefix;
        ApplyStyle(index);
    }
    return true;
}

uint32_t COrviaStatusBar::GetPaneTextFormat(int index) const
{
    if (!Valid(index))
        return 0;
    const CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    return (pane.centred ? kFormatCentre : 0u) | (pane.noPrefix ? kFormatNoPrefix : 0u);
}

bool COrviaStatusBar::ReapplyIndicators()
{
    if (m_ids.empty())
        return false;
    Rebuild();
    return true;
}

bool COrviaStatusBar::ResetPane(int index)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    pane.textColor = CStatusPaneInfo::kDefaultColor;
    pane.backgroundColor = CStatusPaneInfo::kDefaultColor;
    pane.font.reset();
    pane.logFont.reset();
    SetPaneText(index, QString());
    ApplyStyle(index);
    return true;
}

namespace {

const QString kPaneIconName = QStringLiteral("paneIcon");

} // namespace

bool COrviaStatusBar::SetPaneIcon(int index, const QPixmap& icon)
{
    if (!Valid(index))
        return false;
    QLabel* pane = m_labels[static_cast<size_t>(index)];
    auto* shown = pane->findChild<QLabel*>(kPaneIconName, Qt::FindDirectChildrenOnly);
    if (icon.isNull()) {
        delete shown;
        pane->setIndent(-1);
        return true;
    }
    if (!shown) {
        shown = new QLabel(pane);
        shown->setObjectName(kPaneIconName);
    }
    shown->setPixmap(icon);
    shown->setGeometry(1, 1, icon.width(), icon.height());
    shown->show();
    pane->setIndent(icon.width() + 2);
    return true;
}

bool COrviaStatusBar::HasPaneIcon(int index) const
{
    return Valid(index) &&
           m_labels[static_cast<size_t>(index)]->findChild<QLabel*>(kPaneIconName, Qt::FindDirectChildrenOnly);
}

const CStatusPaneInfo* COrviaStatusBar::GetPaneRecord(int index) const
{
    return Valid(index) ? &m_panes[static_cast<size_t>(index)] : nullptr;
}

QLabel* COrviaStatusBar::GetPaneLabel(int index) const
{
    return Valid(index) ? m_labels[static_cast<size_t>(index)] : nullptr;
}

// ---- fonts ----

QFont COrviaStatusBar::DefaultFont()
{
    QFont font(QStringLiteral("MS Shell Dlg"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QFont COrviaStatusBar::GetPaneFont(int index) const
{
    if (!Valid(index))
        return DefaultFont();
    const CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    return pane.font ? *pane.font : DefaultFont();
}

bool COrviaStatusBar::SetPaneFont(int index, const QFont& font)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    if (pane.font && *pane.font == font)
        return true;
    pane.font = font;
    pane.logFont.reset();
    ApplyStyle(index);
    return true;
}

orvia::LogFontA COrviaStatusBar::GetPaneLogFont(int index) const
{
    if (Valid(index)) {
        const CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
        if (pane.logFont)
            return *pane.logFont;
    }
    return LogFontOf(GetPaneFont(index));
}

bool COrviaStatusBar::SetPaneLogFont(int index, const orvia::LogFontA& font)
{
    if (!Valid(index))
        return false;
    CStatusPaneInfo& pane = m_panes[static_cast<size_t>(index)];
    const orvia::LogFontA current = GetPaneLogFont(index);
    if (std::memcmp(&current, &font, sizeof current) == 0)
        return true;
    pane.font = FontOf(font);
    pane.logFont = font;
    ApplyStyle(index);
    return true;
}

bool COrviaStatusBar::SetPaneFontFace(int index, const QString& face, int height, int weight)
{
    orvia::LogFontA font;
    font.lfHeight = height;
    font.lfWeight = weight;
    const QByteArray name = face.toLatin1().left(orvia::kFaceNameSize - 1);
    std::memcpy(font.lfFaceName, name.constData(), static_cast<size_t>(name.size()));
    return SetPaneLogFont(index, font);
}

namespace {

// The record fields of the bar's fonts: the default character set,
// antialiased, variable pitch in the Swiss family.
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kAntialiasedQuality = 4;
constexpr uint8_t kVariablePitchSwiss = 0x22;
constexpr int kMinimumWeight = 100;
constexpr int kMaximumWeight = 900;

} // namespace

orvia::LogFontA COrviaStatusBar::LogFontOf(const QFont& font)
{
    orvia::LogFontA record;
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    record.lfHeight = -pixels;
    record.lfWeight = static_cast<int32_t>(font.weight());
    record.lfItalic = font.italic() ? 1 : 0;
    record.lfUnderline = font.underline() ? 1 : 0;
    record.lfStrikeOut = font.strikeOut() ? 1 : 0;
    record.lfCharSet = kDefaultCharSet;
    record.lfQuality = kAntialiasedQuality;
    record.lfPitchAndFamily = kVariablePitchSwiss;
    const QByteArray name = font.family().toLatin1().left(orvia::kFaceNameSize - 1);
    std::memcpy(record.lfFaceName, name.constData(), static_cast<size_t>(name.size()));
    return record;
}

QFont COrviaStatusBar::FontOf(const orvia::LogFontA& record)
{
    const char* end = static_cast<const char*>(std::memchr(record.lfFaceName, 0, sizeof record.lfFaceName));
    const qsizetype length = end ? end - record.lfFaceName : static_cast<qsizetype>(sizeof record.lfFaceName);
    QFont font(QString::fromLatin1(record.lfFaceName, length));
    font.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    font.setPixelSize(record.lfHeight != 0 ? std::abs(record.lfHeight) : DefaultFont().pixelSize());
    const int weight = record.lfWeight == 0 ? static_cast<int>(QFont::Normal)
                                            : std::clamp(record.lfWeight, kMinimumWeight, kMaximumWeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    return font;
}

// ---- progress ----

void COrviaStatusBar::SetShowProgress(bool show)
{
    m_showProgress = show;
    RefreshProgress();
}

bool COrviaStatusBar::SetProgressRange(int maximum)
{
    if (maximum <= 0)
        return false;
    m_progressMaximum = maximum;
    m_progress->setRange(0, maximum);
    return true;
}

void COrviaStatusBar::SendProgress(int position)
{
    m_progress->setValue(std::clamp(position, 0, m_progressMaximum));
    RefreshProgress();
}

void COrviaStatusBar::EndProgress()
{
    m_showProgress = false;
    m_progress->setValue(0);
    RefreshProgress();
}

void COrviaStatusBar::RefreshProgress()
{
    QLabel* position = GetPaneLabel(CommandToIndex(orvia::cmd::ID_INDICATOR_POSITION));
    if (!m_showProgress || !position) {
        m_progress->hide();
        return;
    }
    m_progress->setGeometry(position->geometry());
    m_progress->raise();
    m_progress->show();
    // Long operations pump no messages between steps: paint now.
    m_progress->repaint();
}

void COrviaStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    RefreshProgress();
}
