// The main frame's file-location text, the address list of the HTML browse
// tools, a bar docked under another and the text engine's switches.

#include "ui/MainFrameWnd.h"

#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameIds.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLayout>
#include <QToolBar>

#include <algorithm>

namespace {

constexpr int kMaxUrls = 20;
const QString kUrlSection = QStringLiteral("HTMLToolBar");

// The text from the first character of the run of printable characters that
// ends at "://" (the scheme) on; the text itself without "://".
QString FromScheme(const QString& text)
{
    const qsizetype marker = text.indexOf(QStringLiteral("://"));
    if (marker < 0)
        return text;
    qsizetype start = marker;
    while (start > 0 && text.at(start - 1).isPrint() && !text.at(start - 1).isSpace())
        --start;
    return text.mid(start);
}

} // namespace

namespace {

// The lower left of a tool bar's button in screen coordinates: the button's
// left edge and the bar's bottom.
bool ButtonPoint(const QToolBar* bar, uint32_t command, QPoint* point)
{
    if (!bar || !point)
        return false;
    for (QAction* action : bar->actions()) {
        if (action->data().toUInt() != command)
            continue;
        const QWidget* button = bar->widgetForAction(action);
        if (!button || button->isHidden() || bar->isHidden())
            return false;
        *point = QPoint(button->mapToGlobal(QPoint(0, 0)).x(), bar->mapToGlobal(QPoint(0, bar->height())).y());
        return true;
    }
    return false;
}

} // namespace

bool CMainFrameWnd::GetEraseButtonPoint(QPoint* point) const
{
    return ButtonPoint(GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR), orvia::cmd::ID_ERASE, point);
}

bool CMainFrameWnd::GetBackgroundButtonPoint(QPoint* point) const
{
    return ButtonPoint(GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR), orvia::cmd::ID_CHANGE_BACKGROUND, point);
}

void CMainFrameWnd::ShowFileLocation(const QString& path, const QString& prefix, int32_t color)
{
    const QFileInfo file(path);
    QString text = prefix;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(' ')))
        text += QLatin1Char(' ');
    const QString suffix = file.suffix();
    text += suffix.compare(QStringLiteral("orv"), Qt::CaseInsensitive) == 0 ? file.completeBaseName() : file.fileName();
    text += QStringLiteral(" in ") + file.path();
    SetStatusText(0, text, color, false);
}

void CMainFrameWnd::AddHtmlUrl(const QString& text)
{
    if (!m_urlBox)
        return;
    const QString url = FromScheme(text);
    const int known = m_urlBox->findText(url, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (known >= 0) {
        m_urlBox->setCurrentIndex(known);
        return;
    }
    m_urlBox->insertItem(0, url);
    m_urlBox->setCurrentIndex(0);
    while (m_urlBox->count() > kMaxUrls)
        m_urlBox->removeItem(m_urlBox->count() - 1);
}

QStringList CMainFrameWnd::GetHtmlUrls() const
{
    QStringList urls;
    for (int i = 0; m_urlBox && i < m_urlBox->count(); ++i)
        urls << m_urlBox->itemText(i);
    return urls;
}

void CMainFrameWnd::LoadHtmlUrls()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const int count = store.GetProfileInt(kUrlSection, QStringLiteral("Count"), 0);
    for (int i = 0; i < count && i < kMaxUrls; ++i) {
        const QString url = store.GetProfileString(kUrlSection, QStringLiteral("URL%1").arg(i), QStringLiteral("EMPTY"));
        if (url != QStringLiteral("EMPTY"))
            m_urlBox->addItem(url);
    }
}

void CMainFrameWnd::StoreHtmlUrls() const
{
    if (!m_urlBox)
        return;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(kUrlSection, QStringLiteral("Count"), m_urlBox->count());
    for (int i = 0; i < m_urlBox->count(); ++i)
        store.WriteProfileString(kUrlSection, QStringLiteral("URL%1").arg(i), m_urlBox->itemText(i));
}

void CMainFrameWnd::ApplyEngineSwitches()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Preference");
    const auto value = [&](const char* name) { return store.GetValue(section, QString::fromLatin1(name)); };
    const auto isOne = [](const std::optional<CRegistryStore::Value>& v) {
        return v && v->type == CRegistryStore::ValueType::Dword && v->number == 1;
    };
    CPelmar2dCGWnd::M_bDisableUndo.store(isOne(value("DISABLE CG UNDO")) ? 1 : 0);
    CMyCharObj::M_bUnicodeOnly.store(isOne(value("UNICODE ONLY")) ? 1 : 0);
    if (const auto rtl = value("RTL MODE"))
        CPelmar2dCGWnd::M_bRightToLeft.store(isOne(rtl));
    if (const auto ime = value("EXTERNAL IME"))
        CPelmar2dCGWnd::M_bUsingExternalIME.store(isOne(ime));
}

void CMainFrameWnd::DockControlBarBelow(QToolBar* bar, QToolBar* reference, int32_t offset)
{
    if (!bar || !reference || bar == reference)
        return;
    if (layout())
        layout()->activate();
    const Qt::ToolBarArea area = toolBarArea(reference);
    const QRect at = reference->geometry();
    // The point under the reference bar: its own height plus the offset down.
    const int below = at.top() + at.height() + std::max(offset, 0);
    const auto sameArea = [&](const QToolBar* other) {
        return other != bar && other != reference && !other->isFloating() && toolBarArea(other) == area;
    };
    const auto firstOf = [](QToolBar* best, QToolBar* other) {
        if (!best)
            return other;
        const QRect b = best->geometry();
        const QRect o = other->geometry();
        return o.top() < b.top() || (o.top() == b.top() && o.left() < b.left()) ? other : best;
    };
    QToolBar* before = nullptr;
    for (QToolBar* other : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!sameArea(other))
            continue;
        const QRect place = other->geometry();
        if (area == Qt::TopToolBarArea) {
            // The rows run downwards: the bar goes before the first bar of
            // the row the point falls in.
            if (place.top() >= below)
                before = firstOf(before, other);
        } else if (area == Qt::BottomToolBarArea) {
            // The rows run upwards from the window's edge: the row under
            // the reference comes before it, so the bar goes before the
            // first bar of the reference's own row.
            if (place.top() == at.top() && place.left() < at.left())
                before = firstOf(before, other);
        } else if (place.left() == at.left() && place.top() > at.top()) {
            // A side area: next in the reference's column.
            before = firstOf(before, other);
        }
    }
    if (area == Qt::BottomToolBarArea && !before)
        before = reference;
    const bool newRow = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
    if (!before) {
        if (newRow)
            addToolBarBreak(area);
        addToolBar(area, bar);
    } else {
        insertToolBar(before, bar);
        if (newRow)
            insertToolBarBreak(before);
    }
    bar->show();
}
