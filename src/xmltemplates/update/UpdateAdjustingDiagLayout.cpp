// A template update page's size, row layout and row font: measured once
// from the page's design in dialog units (converted with the page font's
// metrics), laid out again on every resize, and the row font's height kept
// in the settings ("Template Update\<page>": "Font Height", "Font Name").

#include "xmltemplates/update/UpdateAdjustingDiag.h"

#include "platform/registry/RegistryStore.h"
#include "ui/texttools/WideRichEdit.h"
#include "xmltemplates/update/UpdateAdjustingDiagPrivate.h"
#include "xmltemplates/update/UpdatePaging.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

namespace orvia::xmltemplates {

namespace {

// The page's design in dialog units: its size, the rows' left margin, the
// group's top and the spin's width.
constexpr int kUpdateLayoutPageWidthDu = 190;
constexpr int kUpdateLayoutPageHeightDu = 250;
constexpr int kUpdateLayoutEditLeftDu = 14;
constexpr int kUpdateLayoutTopDu = 22;
constexpr int kUpdateLayoutSpinWidthDu = 32;
// The rows' vertical room taken off the page, the browse buttons' gap and
// width, and how much narrower the boxes are beside them.
constexpr int kUpdateLayoutBottomRoom = 35;
constexpr int kUpdateLayoutBrowseGap = 10;
constexpr int kUpdateLayoutBrowseWidth = 30;
constexpr int kUpdateLayoutBrowseRoom = 40;
constexpr const char* kUpdateLayoutFontHeight = "Font Height";
constexpr const char* kUpdateLayoutFontName = "Font Name";

bool UpdateLayoutEnglishInput()
{
    const QLocale locale = QGuiApplication::inputMethod() ? QGuiApplication::inputMethod()->locale() : QLocale();
    // The C locale is the system's English default.
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

} // namespace

int CUpdateAdjustingDiag::ChooseFontHeight(int stored, bool englishInput)
{
    if (stored >= kMinFontHeight && stored <= kMaxFontHeight)
        return stored;
    return englishInput ? kEnglishFontHeight : kOtherFontHeight;
}

QString CUpdateAdjustingDiag::SettingsSection() const
{
    return QString::fromLatin1(kSettingsSection) + QLatin1Char('\\') + m_strName;
}

void CUpdateAdjustingDiag::MeasureLayout()
{
    Controls& c = *m_controls;
    const QFontMetrics metrics(font());
    const int baseX = std::max(metrics.averageCharWidth(), 1);
    const int baseY = std::max(metrics.height(), 1);
    c.pageWidth = kUpdateLayoutPageWidthDu * baseX / 4;
    c.pageHeight = kUpdateLayoutPageHeightDu * baseY / 8;
    c.editLeft = kUpdateLayoutEditLeftDu * baseX / 4;
    c.top = kUpdateLayoutTopDu * baseY / 8;
    c.labelHeight = baseY;
    c.scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    c.fontHeight->setRange(kMinFontHeight, kMaxFontHeight);
    c.fontHeight->setGeometry(c.editLeft, 2, kUpdateLayoutSpinWidthDu * baseX / 4, c.top - 6);
    const int stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(SettingsSection(),
                                                                QString::fromLatin1(kUpdateLayoutFontHeight), -1);
    {
        const QSignalBlocker quiet(c.fontHeight);
        c.fontHeight->setValue(ChooseFontHeight(stored, UpdateLayoutEnglishInput()));
    }
    ApplyRowFont(true);
    c.measured = true;
    resize(c.pageWidth, c.pageHeight);
}

// Every box takes the row font at the spin's height and grows or shrinks
// to its line height.
void CUpdateAdjustingDiag::ApplyRowFont(bool first)
{
    (void)first;
    Controls& c = *m_controls;
    c.rowFont = font();
    c.rowFont.setPixelSize(c.fontHeight->value());
    const QFontMetrics metrics(c.rowFont);
    for (Controls::Row& r : c.rows) {
        r.value->setFont(c.rowFont);
        r.value->document()->setDefaultFont(c.rowFont);
        c.editHeight = metrics.lineSpacing() + 2 * r.value->frameWidth() + 4;
        r.value->setFixedHeight(c.editHeight);
    }
}

void CUpdateAdjustingDiag::OnFontHeightChanged()
{
    ApplyRowFont(false);
    ShowRows(true);
    LayoutRows(width(), height());
}

void CUpdateAdjustingDiag::OnTabSize(int cx, int cy)
{
    if (m_controls->measured)
        LayoutRows(cx, cy);
}

void CUpdateAdjustingDiag::LayoutRows(int cx, int cy)
{
    Controls& c = *m_controls;
    const int minimumPitch = (cy - kUpdateLayoutBottomRoom) / kRows;
    const int rowWidth = std::max(cx - 2 * c.editLeft - c.scrollWidth + 5, kUpdateLayoutBrowseRoom + 10);
    const int numberRight = c.editLeft + rowWidth;
    const int boxWidth = m_bHasBrowse ? rowWidth - kUpdateLayoutBrowseRoom : rowWidth;
    int y = c.top + c.labelHeight;
    for (Controls::Row& r : c.rows) {
        r.name->setGeometry(c.editLeft, y, cx / 2, c.labelHeight);
        const int numberWidth = r.number->sizeHint().width();
        r.number->setGeometry(numberRight - numberWidth, y, numberWidth, c.labelHeight);
        r.value->setGeometry(c.editLeft, y + c.labelHeight, boxWidth, c.editHeight);
        if (m_bHasBrowse)
            r.browse->setGeometry(c.editLeft + boxWidth + kUpdateLayoutBrowseGap, y + c.labelHeight,
                                  kUpdateLayoutBrowseWidth, c.editHeight);
        y += std::max(c.editHeight + 2 * c.labelHeight, minimumPitch);
    }
    const int groupLeft = c.editLeft / 2;
    const int groupWidth = c.editLeft - groupLeft + rowWidth + c.scrollWidth;
    c.group->setGeometry(groupLeft, c.top, groupWidth, y - c.top);
    c.group->lower();
    c.scroll->setGeometry(groupLeft + groupWidth, c.top + c.labelHeight / 2, c.scrollWidth,
                          y - c.top - c.labelHeight / 2);
}

void CUpdateAdjustingDiag::StoreSettings()
{
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    settings.WriteProfileString(SettingsSection(), QString::fromLatin1(kUpdateLayoutFontName),
                                m_controls->rowFont.family());
    settings.WriteProfileInt(SettingsSection(), QString::fromLatin1(kUpdateLayoutFontHeight),
                             m_controls->fontHeight->value());
}

} // namespace orvia::xmltemplates
