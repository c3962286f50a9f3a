#include "assetbrowser/frame/BrowserFrameWnd.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserTextView.h"
#include "assetbrowser/frame/CanvasThumbnail.h"
#include "assetdb/BrowserRecords.h"
#include "assetdb/Thumbnails.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/Image.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/ports/DataSourceSelection.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeView>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {

constexpr int kFrameIconPixels = 16;

// A tool-bar face: the command's initial drawn on a small tile.
QIcon BrowserFrameGlyph(const QString& text)
{
    QString glyph;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            glyph = c.toUpper();
            break;
        }
    }
    QPixmap pixmap(kFrameIconPixels, kFrameIconPixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.setBrush(QColor(235, 235, 235));
    painter.drawRect(0, 0, kFrameIconPixels - 1, kFrameIconPixels - 1);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

int32_t FrameViewSlot(int32_t viewKind)
{
    return std::clamp(viewKind, kViewText, kViewIconText);
}

bool IsPagedKind(int32_t kind)
{
    return kind == kAssetMessages || kind == kAssetImages;
}

} // namespace

CBrowserFrame::CBrowserFrame(std::unique_ptr<CBrowserDoc> document, const QString& restoreKey,
                             const std::vector<BrowserKindEntry>& table, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_document(std::move(document))
    , m_table(table)
{
    setObjectName(QStringLiteral("CBrowserFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(kDefaultLeft, kDefaultTop, kDefaultWidth, kDefaultHeight);
    ReadSettings(restoreKey);
    // A stored kind whose browsing was switched off since opens on the fonts.
    if (const BrowserKindEntry* stored = Entry(m_assetKind); !stored || !stored->IsEnabled())
        m_assetKind = kAssetFonts;
    m_body = new QMainWindow(this);
    // A main window is made a top-level window of its own; here it is the
    // frame's body, shown and sized with the frame.
    m_body->setWindowFlags(Qt::Widget);
    m_body->setDockOptions(QMainWindow::AnimatedDocks);
    m_stack = new QStackedWidget(m_body);
    m_body->setCentralWidget(m_stack);
    setWidget(m_body);
    m_document->SetCatalogueOwner(m_stack);
    BuildToolBars();
    CreateViews();
    m_document->SetTitleListener([this](const QString& title) { setWindowTitle(title); });
    ShowViewForKind();
    UpdateCommandStates();
    // The files of the pages are watched from now on (the kind shown).
    m_document->SetWatchReceiver(m_receiver.Ref());
    // Only the active browser window watches its files: another window
    // taking the focus switches the watch off until this one is active.
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const bool active = now.testFlag(Qt::WindowActive);
                if (before.testFlag(Qt::WindowActive) != active) {
                    m_document->SetWindowActive(active);
                    UpdateCommandStates();
                }
            });
}

void CBrowserFrame::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // The main window came back (a settings dialog closed, the operator
    // returned to the program): the asset buttons follow the browsing
    // settings as they are now.
    if (event->type() == QEvent::ActivationChange)
        UpdateCommandStates();
}

CBrowserFrame::~CBrowserFrame()
{
    // The MDI area deactivates a window as it goes, after the document.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    // The views go before the document they point into.
    m_receiver.Detach();
    m_document->SetTitleListener({});
    delete m_body;
    m_body = nullptr;
}

void CBrowserFrame::ReadSettings(const QString& key)
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (key.isEmpty() || !store.KeyExists(key))
        return;
    m_keyName = key;
    const uint32_t kind = store.GetDword(key, QStringLiteral("AssetType"), static_cast<uint32_t>(kAssetFonts));
    if (kind <= static_cast<uint32_t>(kAssetVaranox) && kind != 2)
        m_assetKind = static_cast<int32_t>(kind);
    const uint32_t view = store.GetDword(key, QStringLiteral("ViewType"), static_cast<uint32_t>(kViewIcons));
    if (view <= static_cast<uint32_t>(kViewIconText))
        m_viewKind = static_cast<int32_t>(view);
    const uint32_t size = store.GetDword(key, QStringLiteral("AssetSize"), static_cast<uint32_t>(kHintMediumIcons));
    if (size >= static_cast<uint32_t>(kHintLargeIcons) && size <= static_cast<uint32_t>(kHintSmallIcons))
        m_iconSize = static_cast<int32_t>(size);
    const auto left = store.GetValue(key, QStringLiteral("Left"));
    const auto top = store.GetValue(key, QStringLiteral("Top"));
    const auto right = store.GetValue(key, QStringLiteral("Right"));
    const auto bottom = store.GetValue(key, QStringLiteral("Bottom"));
    if (left && top && right && bottom) {
        const QRect rect(QPoint(static_cast<int32_t>(left->number), static_cast<int32_t>(top->number)),
                         QPoint(static_cast<int32_t>(right->number) - 1, static_cast<int32_t>(bottom->number) - 1));
        if (rect.isValid())
            m_storedRect = rect;
    }
}

QAction* CBrowserFrame::AddCommand(QToolBar* bar, uint32_t id, const QString& text, const QString& tip,
                                   bool checkable)
{
    QAction* action = bar->addAction(BrowserFrameGlyph(text), text);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setCheckable(checkable);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions[id] = action;
    return action;
}

void CBrowserFrame::BuildToolBars()
{
    m_commandsBar = new QToolBar(QStringLiteral("Browser Commands"), m_body);
    m_assetsBar = new QToolBar(QStringLiteral("Browser Assets"), m_body);
    m_pagesBar = new QToolBar(QStringLiteral("Browser Page Navigation"), m_body);
    for (QToolBar* bar : {m_commandsBar, m_assetsBar, m_pagesBar}) {
        bar->setObjectName(bar->windowTitle());
        bar->setIconSize(QSize(kFrameIconPixels, kFrameIconPixels));
    }
    m_pagesBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);

    AddCommand(m_commandsBar, cmd::ID_BROWSER_SEARCH, QStringLiteral("Searc&h Browser"),
               QStringLiteral("Search Browser"), false);
    m_commandsBar->addSeparator();
    auto* views = new QActionGroup(this);
    views->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_TEXT_VIEW, QStringLiteral("&Text View"),
                                QStringLiteral("Text View"), true));
    views->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_ICON_VIEW, QStringLiteral("&Icon View"),
                                QStringLiteral("Icon View"), true));
    views->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_ICON_TEXT_VIEW, QStringLiteral("Icon/Text &View"),
                                QStringLiteral("Icon/Text View"), true));
    m_commandsBar->addSeparator();
    auto* sorts = new QActionGroup(this);
    sorts->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_SORT_A_TO_Z, QStringLiteral("Sort from &A to Z"),
                                QStringLiteral("Sort A-Z"), true));
    sorts->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_SORT_Z_TO_A, QStringLiteral("Sort from &Z to A"),
                                QStringLiteral("Sort Z-A"), true));
    m_commandsBar->addSeparator();
    auto* sizes = new QActionGroup(this);
    sizes->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_SMALL_ICONS, QStringLiteral("Show S&mall Icons"),
                                QStringLiteral("Show Small Icons"), true));
    sizes->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_MEDIUM_ICONS, QStringLiteral("Show Me&dium Icons"),
                                QStringLiteral("Show Medium Icons"), true));
    sizes->addAction(AddCommand(m_commandsBar, cmd::ID_BROWSER_LARGE_ICONS, QStringLiteral("Show &Large Icons"),
                                QStringLiteral("Show Large Icons"), true));
    m_commandsBar->addSeparator();
    AddCommand(m_commandsBar, cmd::ID_BROWSER_SAVE_TO_DATABASE, QStringLiteral("&Save to database"),
               QStringLiteral("Save to database"), false);
    AddCommand(m_commandsBar, cmd::ID_BROWSER_LOAD_FROM_DATABASE, QStringLiteral("Load &from database"),
               QStringLiteral("Load from database"), false);
    m_commandsBar->addSeparator();
    AddCommand(m_commandsBar, cmd::ID_SELECT_DATABASE, QStringLiteral("Select/create data&base"),
               QStringLiteral("Select/create database"), false);
    AddCommand(m_commandsBar, cmd::ID_BROWSER_REFRESH_DATABASE, QStringLiteral("&Refresh database"),
               QStringLiteral("Refresh database"), false);
    m_commandsBar->addSeparator();
    AddCommand(m_commandsBar, cmd::ID_BROWSER_GO_TO_MESSAGE, QStringLiteral("Go to Message"),
               QStringLiteral("Go to Message"), false);

    auto* kinds = new QActionGroup(this);
    for (const BrowserKindEntry& entry : m_table) {
        kinds->addAction(AddCommand(m_assetsBar, entry.command, QString::fromLatin1(entry.text),
                                    QString::fromLatin1(entry.tip), true));
    }
    AddCommand(m_pagesBar, cmd::ID_BROWSER_FIRST_PAGE, QStringLiteral("Go to First Page"),
               QStringLiteral("Go to First Page"), false);
    AddCommand(m_pagesBar, cmd::ID_BROWSER_PREVIOUS_PAGE, QStringLiteral("Go to Previous Page"),
               QStringLiteral("Go to Previous Page"), false);
    AddCommand(m_pagesBar, cmd::ID_BROWSER_NEXT_PAGE, QStringLiteral("Go to Next Page"),
               QStringLiteral("Go to Next Page"), false);
    AddCommand(m_pagesBar, cmd::ID_BROWSER_LAST_PAGE, QStringLiteral("Go to Last Page"),
               QStringLiteral("Go to Last Page"), false);

    m_body->addToolBar(Qt::TopToolBarArea, m_assetsBar);
    m_body->addToolBar(Qt::LeftToolBarArea, m_commandsBar);
    m_body->addToolBar(Qt::BottomToolBarArea, m_pagesBar);
}

QWidget* CBrowserFrame::MakeView(BrowserViewMaker maker, int32_t kind, int32_t viewKind)
{
    if (!maker)
        return nullptr;
    QWidget* view = maker(m_document.get(), m_stack);
    if (!view)
        return nullptr;
    BrowserViewHost host;
    host.pageSize = [this] { return GetPageSize(); };
    host.pageStep = [this](int32_t base, int32_t step) { return PageStep(base, step); };
    host.storeIconSize = [this](int32_t size) { SetIconSize(size); };
    host.updateFromCanvas = [this](const assetdb::MessageRecord& record, bool save) {
        return UpdateRecordFromCanvas(save, false, record);
    };
    if (auto* icons = dynamic_cast<CBrowserIconView*>(view)) {
        icons->SetHost(host);
        icons->SetCellSize(viewKind == kViewIcons ? CellForIconSize(m_iconSize) : kCellLarge);
        icons->List()->installEventFilter(this);
    } else if (auto* report = dynamic_cast<CBrowserTextView*>(view)) {
        report->SetHost(host);
        report->List()->installEventFilter(this);
    }
    view->setProperty("browserKind", kind);
    m_stack->addWidget(view);
    return view;
}

void CBrowserFrame::CreateViews()
{
    for (const BrowserKindEntry& entry : m_table) {
        ViewTrio trio{};
        trio[kViewIcons] = MakeView(entry.icon, entry.kind, kViewIcons);
        trio[kViewIconText] = MakeView(entry.iconText, entry.kind, kViewIconText);
        trio[kViewText] = MakeView(entry.report, entry.kind, kViewText);
        m_views[entry.kind] = trio;
    }
    for (auto& [kind, trio] : m_views) {
        for (QWidget* view : trio) {
            if (auto* icons = dynamic_cast<CBrowserIconView*>(view))
                icons->OnInitialUpdate();
            else if (auto* report = dynamic_cast<CBrowserTextView*>(view))
                report->OnInitialUpdate();
        }
    }
}

bool CBrowserFrame::UpdateRecordFromCanvas(bool save, bool newRecord, assetdb::MessageRecord record)
{
    CTimelineDoc* canvas = Service<CTimelineDoc>();
    if (!canvas || record.pathAndFile.isEmpty())
        return false;
    Image drawn;
    bool saved = false;
    if (!canvas->SaveBrowserThumbnail(record.pathAndFile, true, &saved, !save, &drawn))
        return false;
    const QImage picture = BrowserThumbnailOfCanvas(drawn);
    if (!picture.isNull())
        assetdb::ThumbnailBytesFromImage(picture, &record.thumbnail);
    record.fileState = assetdb::BrowserFileState::Present;
    if (newRecord) {
        m_document->DeleteMessagesWithPath(record.pathAndFile);
        return m_document->AddSavedMessageRecord(record);
    } else {
        m_document->UpdateMessageRecord(record);
    }
    return true;
}

void CBrowserFrame::ChangeFontDSN(const QString& name)
{
    if (m_document->GetFontDSN().compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_document->SetFontDSN(name, m_document->SortAscending());
    if (m_assetKind == kAssetFonts)
        m_document->SetAssetKind(kAssetFonts);
}

void CBrowserFrame::ChangeMessageDSN(const QString& name)
{
    if (m_document->GetMessageDSN().compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_document->SetMessageDSN(name, m_document->SortAscending());
    m_document->SetBitmapDSN(name, m_document->SortAscending());
    if (IsPagedKind(m_assetKind))
        m_document->SetAssetKind(m_assetKind);
}

bool CBrowserFrame::SelectDataSources()
{
    ui::IDataSourceSelection* selection = Service<ui::IDataSourceSelection>();
    if (!selection)
        return false;
    QString font = m_document->GetFontDSN();
    QString message = m_document->GetMessageDSN();
    if (!selection->SelectDataSources(this, font, message))
        return false;
    ChangeFontDSN(font);
    ChangeMessageDSN(message);
    return true;
}

const BrowserKindEntry* CBrowserFrame::Entry(int32_t kind) const
{
    for (const BrowserKindEntry& entry : m_table) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

QWidget* CBrowserFrame::View(int32_t kind, int32_t viewKind) const
{
    const auto found = m_views.find(kind);
    if (found == m_views.end())
        return nullptr;
    return found->second[static_cast<size_t>(FrameViewSlot(viewKind))];
}

void CBrowserFrame::NotifyView(QWidget* view, int32_t hint, intptr_t argument)
{
    if (auto* icons = dynamic_cast<CBrowserIconView*>(view))
        icons->OnUpdate(hint, argument);
    else if (auto* report = dynamic_cast<CBrowserTextView*>(view))
        report->OnUpdate(hint, argument);
}

void CBrowserFrame::ActivateView(QWidget* view)
{
    m_active = view;
    if (!view)
        return;
    m_stack->setCurrentWidget(view);
    for (auto& [kind, trio] : m_views) {
        for (QWidget* each : trio)
            NotifyView(each, kHintReloadView, reinterpret_cast<intptr_t>(view));
    }
}

void CBrowserFrame::ShowViewForKind()
{
    m_document->NotifyViewState();
    int32_t viewKind = m_viewKind;
    if (!View(m_assetKind, viewKind)) {
        if (viewKind != kViewIcons && View(m_assetKind, kViewIcons))
            viewKind = kViewIcons;
        else if (View(m_assetKind, kViewIconText))
            viewKind = kViewIconText;
        else if (View(m_assetKind, kViewText))
            viewKind = kViewText;
        else if (View(m_assetKind, kViewIcons))
            viewKind = kViewIcons;
    }
    m_viewKind = viewKind;
    ActivateView(View(m_assetKind, viewKind));
    m_document->SetAssetKind(m_assetKind);
    UpdateCommandStates();
}

void CBrowserFrame::ShowKind(int32_t kind)
{
    const BrowserKindEntry* entry = Entry(kind);
    if (kind == m_assetKind || !entry || !entry->IsEnabled())
        return;
    m_assetKind = kind;
    ShowViewForKind();
}

void CBrowserFrame::ShowViewKind(int32_t viewKind)
{
    if (!View(m_assetKind, viewKind))
        return;
    m_viewKind = viewKind;
    ActivateView(View(m_assetKind, viewKind));
    UpdateCommandStates();
}

void CBrowserFrame::SetIconSize(int32_t iconSize)
{
    if (!IsIconSizeHint(iconSize))
        return;
    m_iconSize = iconSize;
    for (auto& [kind, trio] : m_views)
        NotifyView(trio[kViewIcons], iconSize, 0);
    UpdateCommandStates();
}

int32_t CBrowserFrame::GetPageSize() const
{
    if (m_fetchSize > 0)
        return m_fetchSize;
    if (auto* report = dynamic_cast<CBrowserTextView*>(m_active))
        return std::max(1, report->GetRowsPerPage());
    if (auto* icons = dynamic_cast<CBrowserIconView*>(m_active)) {
        CBrowserListBox* list = icons->List();
        if (list->Form() == BrowserListForm::Icons)
            return std::max(1, list->GetVisibleItemCount());
        const int height = list->viewport()->height();
        return std::max(1, (height + CBrowserCellDelegate::kIconTextRow - 1) / CBrowserCellDelegate::kIconTextRow);
    }
    return 1;
}

bool CBrowserFrame::PageStep(int32_t base, int32_t step)
{
    if (m_assetKind == kAssetMessages)
        return m_document->SetMessageOffset(base, GetPageSize(), step);
    if (m_assetKind == kAssetImages)
        return m_document->SetBitmapOffset(-1, GetPageSize(), step);
    return false;
}

void CBrowserFrame::PageCommand(uint32_t id)
{
    const int32_t pageSize = GetPageSize();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_assetKind == kAssetFonts) {
        m_document->RefreshFonts(true);
    } else if (m_assetKind == kAssetMessages) {
        if (id == cmd::ID_BROWSER_FIRST_PAGE)
            m_document->FirstMessagePage(pageSize);
        else if (id == cmd::ID_BROWSER_PREVIOUS_PAGE)
            m_document->PreviousMessagePage(pageSize);
        else if (id == cmd::ID_BROWSER_NEXT_PAGE)
            m_document->NextMessagePage(pageSize);
        else
            m_document->LastMessagePage(pageSize);
    } else if (m_assetKind == kAssetImages) {
        if (id == cmd::ID_BROWSER_FIRST_PAGE)
            m_document->FirstBitmapPage(pageSize);
        else if (id == cmd::ID_BROWSER_PREVIOUS_PAGE)
            m_document->PreviousBitmapPage(pageSize);
        else if (id == cmd::ID_BROWSER_NEXT_PAGE)
            m_document->NextBitmapPage(pageSize);
        else
            m_document->LastBitmapPage(pageSize);
    }
    QApplication::restoreOverrideCursor();
}

void CBrowserFrame::Sort(bool ascending)
{
    m_document->SetSortAscending(ascending);
    m_document->RefreshFonts(ascending);
    m_document->RefreshMessages(ascending);
    m_document->BitmapCriteria().SetSkip(0);
    m_document->RefreshBitmaps(ascending);
    UpdateCommandStates();
}

void CBrowserFrame::SetCommandHandler(uint32_t id, std::function<void()> handler)
{
    m_handlers[id] = std::move(handler);
    UpdateCommandStates();
}

bool CBrowserFrame::IsCommandEnabled(uint32_t id) const
{
    if (const auto handler = m_handlers.find(id); handler != m_handlers.end())
        return static_cast<bool>(handler->second);
    for (const BrowserKindEntry& entry : m_table) {
        if (entry.command == id)
            return entry.IsEnabled();
    }
    switch (id) {
    case cmd::ID_BROWSER_TEXT_VIEW:
        return View(m_assetKind, kViewText) != nullptr;
    case cmd::ID_BROWSER_ICON_VIEW:
        return View(m_assetKind, kViewIcons) != nullptr;
    case cmd::ID_BROWSER_ICON_TEXT_VIEW:
        return View(m_assetKind, kViewIconText) != nullptr;
    case cmd::ID_BROWSER_SMALL_ICONS:
    case cmd::ID_BROWSER_MEDIUM_ICONS:
    case cmd::ID_BROWSER_LARGE_ICONS:
        return m_viewKind == kViewIcons;
    case cmd::ID_BROWSER_REFRESH_DATABASE:
        return m_assetKind != kAssetVaranox;
    case cmd::ID_BROWSER_LOAD_FROM_DATABASE:
        return m_active != nullptr;
    case cmd::ID_BROWSER_SAVE_TO_DATABASE:
        return m_assetKind != kAssetImages;
    case cmd::ID_BROWSER_SORT_A_TO_Z:
    case cmd::ID_BROWSER_SORT_Z_TO_A:
    case cmd::ID_BROWSER_FIRST_PAGE:
    case cmd::ID_BROWSER_PREVIOUS_PAGE:
    case cmd::ID_BROWSER_NEXT_PAGE:
    case cmd::ID_BROWSER_LAST_PAGE:
        return true;
    default:
        return Bar(id) != nullptr;
    }
}

QToolBar* CBrowserFrame::Bar(uint32_t id) const
{
    switch (id) {
    case cmd::ID_VIEW_BROWSER_COMMANDS_BAR:
        return m_commandsBar;
    case cmd::ID_VIEW_BROWSER_ASSETS_BAR:
        return m_assetsBar;
    case cmd::ID_VIEW_BROWSER_PAGES_BAR:
        return m_pagesBar;
    default:
        return nullptr;
    }
}

bool CBrowserFrame::IsCommandChecked(uint32_t id) const
{
    for (const BrowserKindEntry& entry : m_table) {
        if (entry.command == id)
            return entry.kind == m_assetKind;
    }
    switch (id) {
    case cmd::ID_BROWSER_TEXT_VIEW:
        return m_viewKind == kViewText;
    case cmd::ID_BROWSER_ICON_VIEW:
        return m_viewKind == kViewIcons;
    case cmd::ID_BROWSER_ICON_TEXT_VIEW:
        return m_viewKind == kViewIconText;
    case cmd::ID_BROWSER_SORT_A_TO_Z:
        return m_document->SortAscending();
    case cmd::ID_BROWSER_SORT_Z_TO_A:
        return !m_document->SortAscending();
    case cmd::ID_BROWSER_SMALL_ICONS:
        return m_iconSize == kHintSmallIcons;
    case cmd::ID_BROWSER_MEDIUM_ICONS:
        return m_iconSize == kHintMediumIcons;
    case cmd::ID_BROWSER_LARGE_ICONS:
        return m_iconSize == kHintLargeIcons;
    default:
        // A bar's command is checked while the bar shows.
        return Bar(id) && !Bar(id)->isHidden();
    }
}

QAction* CBrowserFrame::CommandAction(uint32_t id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CBrowserFrame::UpdateCommandStates()
{
    for (auto& [id, action] : m_actions) {
        action->setEnabled(IsCommandEnabled(id));
        if (action->isCheckable())
            action->setChecked(IsCommandChecked(id));
    }
}

bool CBrowserFrame::RunCommand(uint32_t id)
{
    if (!IsCommandEnabled(id)) {
        UpdateCommandStates();
        return false;
    }
    if (const auto handler = m_handlers.find(id); handler != m_handlers.end()) {
        handler->second();
        UpdateCommandStates();
        return true;
    }
    for (const BrowserKindEntry& entry : m_table) {
        if (entry.command == id) {
            ShowKind(entry.kind);
            return true;
        }
    }
    switch (id) {
    case cmd::ID_BROWSER_TEXT_VIEW:
        ShowViewKind(kViewText);
        break;
    case cmd::ID_BROWSER_ICON_VIEW:
        ShowViewKind(kViewIcons);
        break;
    case cmd::ID_BROWSER_ICON_TEXT_VIEW:
        ShowViewKind(kViewIconText);
        break;
    case cmd::ID_BROWSER_SORT_A_TO_Z:
        Sort(true);
        break;
    case cmd::ID_BROWSER_SORT_Z_TO_A:
        Sort(false);
        break;
    case cmd::ID_BROWSER_SMALL_ICONS:
        SetIconSize(kHintSmallIcons);
        break;
    case cmd::ID_BROWSER_MEDIUM_ICONS:
        SetIconSize(kHintMediumIcons);
        break;
    case cmd::ID_BROWSER_LARGE_ICONS:
        SetIconSize(kHintLargeIcons);
        break;
    case cmd::ID_BROWSER_SAVE_TO_DATABASE:
        SaveToDatabase();
        break;
    case cmd::ID_BROWSER_REFRESH_DATABASE:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_document->RefreshDatabase(m_assetKind, GetPageSize());
        QApplication::restoreOverrideCursor();
        break;
    case cmd::ID_BROWSER_LOAD_FROM_DATABASE:
        if (auto* icons = dynamic_cast<CBrowserIconView*>(m_active))
            icons->RunRecordCommand(id);
        else if (auto* report = dynamic_cast<CBrowserTextView*>(m_active))
            report->RunRecordCommand(id);
        break;
    case cmd::ID_BROWSER_FIRST_PAGE:
    case cmd::ID_BROWSER_PREVIOUS_PAGE:
    case cmd::ID_BROWSER_NEXT_PAGE:
    case cmd::ID_BROWSER_LAST_PAGE:
        PageCommand(id);
        break;
    default:
        // The bars' commands show or hide their bar.
        if (QToolBar* bar = Bar(id); bar)
            bar->setVisible(bar->isHidden());
        else
            return false;
    }
    UpdateCommandStates();
    return true;
}

int32_t CBrowserFrame::NextKindOnCtrlTab() const
{
    const auto next = [](int32_t kind) {
        switch (kind) {
        case kAssetFonts:
            return kAssetMessages;
        case kAssetMessages:
            return kAssetImages;
        case kAssetImages:
            return kAssetQueltaStills;
        case kAssetQueltaStills:
            return kAssetVaranox;
        case kAssetVaranox:
            return kAssetFonts;
        default:
            return kAssetNone;
        }
    };
    int32_t kind = next(m_assetKind);
    // A kind without views is passed over (the stills go straight to the
    // legacy fonts when the clip server's browser is off).
    for (int guard = 0; kind != kAssetNone && guard < kAssetKindSlots; ++guard) {
        const BrowserKindEntry* entry = Entry(kind);
        if (entry && entry->IsEnabled())
            return kind;
        kind = next(kind);
    }
    return kAssetNone;
}

bool CBrowserFrame::HandleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Tab && modifiers.testFlag(Qt::ControlModifier)) {
        const int32_t kind = NextKindOnCtrlTab();
        if (kind == kAssetNone || kind == m_assetKind)
            return false;
        ShowKind(kind);
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return RunCommand(cmd::ID_BROWSER_LOAD_FROM_DATABASE);
    case Qt::Key_End:
        if (IsPagedKind(m_assetKind))
            PageCommand(cmd::ID_BROWSER_LAST_PAGE);
        return false;
    case Qt::Key_Home:
        if (IsPagedKind(m_assetKind))
            PageCommand(cmd::ID_BROWSER_FIRST_PAGE);
        return false;
    default:
        return false;
    }
}

bool CBrowserFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (HandleKey(key->key(), key->modifiers()))
            return true;
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

QByteArray CBrowserFrame::BarState() const
{
    return m_body ? m_body->saveState() : QByteArray();
}

void CBrowserFrame::RestoreBarState(const QByteArray& state)
{
    if (m_body && !state.isEmpty())
        m_body->restoreState(state);
}

void CBrowserFrame::closeEvent(QCloseEvent* event)
{
    if (m_closingHook)
        m_closingHook(this);
    QMdiSubWindow::closeEvent(event);
}

} // namespace orvia::assetbrowser
