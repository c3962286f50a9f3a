// The shot box's layout: the splitter between the list and the tabs (never
// narrower than the list's design width), and the frame's place, the
// column widths, the list width and the visibility kept in the settings
// under "Macros\Shot Box".

#include "macros/shotbox/MacroShotBox.h"

#include "macros/shotbox/MacroShotBoxState.h"
#include "macros/shotbox/ShotBoxPlacement.h"
#include "output/ports/MonitorLayout.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace orvia::macros {

namespace {

// The settings' answers (the registry's error numbers).
constexpr int32_t kLayoutValueMissing = 2;
constexpr int32_t kLayoutWriteFailed = 29;

const QString kLayoutPosition = QStringLiteral("Position");
const QString kLayoutColumns = QStringLiteral("Columns");
const QString kLayoutListWidth = QStringLiteral("ListWidth");
const QString kLayoutVisible = QStringLiteral("Visible");

QMdiSubWindow* LayoutFrame(const QWidget& view)
{
    return qobject_cast<QMdiSubWindow*>(view.parentWidget());
}

bool IsMainWindowMinimised(const QWidget& frame)
{
    const QWidget* main = frame.window();
    return main && main != &frame && main->isMinimized();
}

// The frame's rectangle in desktop coordinates.
QRect FrameScreenRect(const QWidget& frame, bool normal)
{
    const QRect rect = normal && !frame.normalGeometry().isEmpty() ? frame.normalGeometry() : frame.geometry();
    const QWidget* parent = frame.parentWidget();
    return parent ? QRect(parent->mapToGlobal(rect.topLeft()), rect.size()) : rect;
}

std::optional<QRect> FitToWorkArea(const QRect& rect)
{
    const IMonitorLayout* monitors = Service<IMonitorLayout>();
    const std::vector<QRect> areas = monitors ? monitors->GetMonitorRects() : std::vector<QRect>{};
    if (areas.empty())
        return rect;
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return FitShotBoxRect(rect, areas.front(), caption);
}

} // namespace

int CMacroShotBox::DesignListWidth() const
{
    return kDesignListWidth;
}

void CMacroShotBox::SetListWidth(int width)
{
    width = std::max(width, DesignListWidth());
    m_listWidth = width;
    const int total = std::max(m_splitter->width(), width + m_tabs->minimumSizeHint().width());
    m_splitter->setSizes({width, std::max(total - width, 1)});
}

int CMacroShotBox::ListWidth() const
{
    return m_listWidth > 0 ? m_listWidth : m_splitter->sizes().value(0, m_list->width());
}

int32_t CMacroShotBox::SaveLayout(const QString& key)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QWidget* frame = LayoutFrame(*this);
    const QWidget& shown = frame ? *frame : *this;
    const bool minimised = shown.isMinimized() || IsMainWindowMinimised(shown);
    if (!store.SetString(key, kLayoutPosition, FormatShotBoxPosition(FrameScreenRect(shown, minimised))))
        return kLayoutWriteFailed;
    QList<int> widths;
    for (int column = 0; column < m_list->columnCount(); ++column)
        widths.append(m_list->header()->sectionSize(column));
    if (!store.SetString(key, kLayoutColumns, FormatShotBoxColumns(widths)))
        return kLayoutWriteFailed;
    if (!store.SetDword(key, kLayoutListWidth, static_cast<uint32_t>(ListWidth())))
        return kLayoutWriteFailed;
    uint32_t visible = kHidden;
    if (shown.isVisible() || shown.isMinimized())
        visible = shown.isMinimized() ? kShownMinimised : IsMainWindowMinimised(shown) ? kShownMainMinimised : kShown;
    return store.SetDword(key, kLayoutVisible, visible) ? 0 : kLayoutWriteFailed;
}

int32_t CMacroShotBox::RestoreLayout(const QString& key)
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const std::optional<CRegistryStore::Value> position = store.GetValue(key, kLayoutPosition);
    if (!position)
        return kLayoutValueMissing;
    if (position->type == CRegistryStore::ValueType::String) {
        if (const std::optional<QRect> rect = ParseShotBoxPosition(position->text)) {
            if (const std::optional<QRect> fitted = FitToWorkArea(*rect))
                m_savedFrame = *fitted;
        }
    }
    const std::optional<CRegistryStore::Value> columns = store.GetValue(key, kLayoutColumns);
    if (!columns)
        return kLayoutValueMissing;
    if (columns->type == CRegistryStore::ValueType::String) {
        const QList<int> widths = ParseShotBoxColumns(columns->text);
        for (int column = 0; column < std::min<int>(static_cast<int>(widths.size()), m_list->columnCount()); ++column) {
            if (widths[column] > 0)
                m_list->header()->resizeSection(column, widths[column]);
        }
    }
    if (const std::optional<CRegistryStore::Value> width = store.GetValue(key, kLayoutListWidth);
        width && width->type == CRegistryStore::ValueType::Dword)
        SetListWidth(static_cast<int>(width->number));
    const std::optional<CRegistryStore::Value> visible = store.GetValue(key, kLayoutVisible);
    QWidget* frame = LayoutFrame(*this);
    QWidget& window = frame ? *frame : *this;
    if (!visible || visible->type != CRegistryStore::ValueType::Dword) {
        window.hide();
        return kLayoutValueMissing;
    }
    const uint32_t state = static_cast<uint32_t>(visible->number);
    PlaceFrame(false);
    if (state == kShownMinimised || state == kShownMainMinimised) {
        window.showMinimized();
        return 0;
    }
    ActivateShotBoxFrame(state != kHidden);
    return 0;
}

bool CMacroShotBox::PlaceFrame(bool repaint)
{
    if (m_savedFrame.isEmpty())
        return false;
    QWidget* frame = LayoutFrame(*this);
    QWidget& window = frame ? *frame : *this;
    if (window.isMinimized())
        return true;
    const QWidget* parent = window.parentWidget();
    const QRect local(parent ? parent->mapFromGlobal(m_savedFrame.topLeft()) : m_savedFrame.topLeft(),
                      m_savedFrame.size());
    window.setGeometry(local);
    if (repaint)
        window.update();
    return true;
}

int32_t CMacroShotBox::OnReloadLayout(uintptr_t wParam, intptr_t lParam)
{
    const bool asked = wParam != 0 || lParam != 0;
    if (asked)
        RestoreShotBoxState();
    PlaceFrame(wParam == 0 && lParam == 0);
    return 1;
}

void CMacroShotBox::OnSplitterMoved()
{
    const int width = m_splitter->sizes().value(0, m_list->width());
    if (width < DesignListWidth()) {
        SetListWidth(DesignListWidth());
        return;
    }
    m_listWidth = width;
}

} // namespace orvia::macros
