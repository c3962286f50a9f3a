#include "assetbrowser/frame/BrowserWindowList.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleApplier.h"
#include "assetbrowser/fonts/FontStyleDrops.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/frame/CanvasThumbnail.h"
#include "assetbrowser/frame/MessageKeywords.h"
#include "assetbrowser/search/BrowserFrameCommands.h"
#include "assetdb/Thumbnails.h"
#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "views/MfcglView.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace orvia::assetbrowser {

namespace {

constexpr int32_t kBrowserTotalLimit = 100;

QString BrowserKeyName(int32_t number)
{
    return QString::asprintf("Browser %2d", number);
}

// The message number of a file name ("00000042.orv" is 42; 0 for none).
int32_t MessageNumberOfFile(const QString& path)
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    const QString title = QFileInfo(path).completeBaseName();
    return digits.match(title).hasMatch() ? title.toInt() : 0;
}

} // namespace

CBrowserWindowList::CBrowserWindowList(QRecursiveMutex& browserLock, Host host)
    : m_browserLock(browserLock)
    , m_host(std::move(host))
{
}

CBrowserWindowList::~CBrowserWindowList()
{
    for (const QPointer<CBrowserFrame>& frame : m_frames) {
        if (frame)
            frame->SetClosingHook({});
    }
    m_frames.clear();
    PublishWindowServices();
}

CBrowserFrame* CBrowserWindowList::OpenBrowser(int32_t restoreNumber)
{
    QMdiArea* area = m_host.mdiArea ? m_host.mdiArea() : nullptr;
    if (!area)
        return nullptr;
    const CPreferences* preferences = m_host.preferences ? m_host.preferences() : nullptr;
    BrowserDataSources defaults;
    if (preferences) {
        defaults.font = preferences->FontDataSource();
        defaults.message = preferences->MessageDataSource();
        defaults.bitmap = preferences->MessageDataSource();
        defaults.pageSize = preferences->Get(PrefInt::BrowserFetchSize);
    }
    const QString key = restoreNumber > 0 ? BrowserKeyName(restoreNumber) : QString();
    auto document = std::make_unique<CBrowserDoc>(m_browserLock);
    document->Fonts().SetProgramFolder(m_host.programFolder);
    if (!document->OnNewDocument(defaults, key))
        return nullptr;
    auto* frame = new CBrowserFrame(std::move(document), key);
    AttachBrowserFrameCommands(*frame);
    frame->SetCommandHandler(cmd::ID_SELECT_DATABASE, [frame] { frame->SelectDataSources(); });
    if (preferences)
        frame->SetFetchSize(preferences->Get(PrefInt::BrowserFetchSize));
    frame->SetClosingHook([this](CBrowserFrame* closing) { Forget(closing); });
    frame->Document()->Fonts().SetRedrawHook([frame] {
        if (QWidget* view = frame->ActiveView())
            view->update();
    });
    area->addSubWindow(frame);
    if (const std::optional<QRect>& stored = frame->StoredRect()) {
        const QPoint topLeft = area->viewport()->mapFromGlobal(stored->topLeft());
        frame->setGeometry(QRect(topLeft, stored->size()));
    }
    frame->RestoreStoredBarState();
    frame->show();
    m_frames.emplace_back(frame);
    PublishWindowServices();
    return frame;
}

int32_t CBrowserWindowList::RestoreBrowsers()
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const uint32_t total = store.GetDword(QStringLiteral("Total Browser"), QStringLiteral("Total"), 0);
    // Windows open already take the settings of their number; the others
    // are opened, and windows beyond the saved number are closed.
    std::vector<QPointer<CBrowserFrame>> open;
    for (const QPointer<CBrowserFrame>& frame : m_frames) {
        if (frame)
            open.push_back(frame);
    }
    const int32_t count = static_cast<int32_t>(std::min<uint32_t>(total, kBrowserTotalLimit));
    int32_t opened = 0;
    for (int32_t number = 1; number <= count; ++number) {
        const size_t slot = static_cast<size_t>(number - 1);
        if (slot < open.size()) {
            open[slot]->RestoreSettings(BrowserKeyName(number), true);
            ++opened;
        } else if (OpenBrowser(number)) {
            ++opened;
        }
    }
    for (size_t slot = static_cast<size_t>(count); slot < open.size(); ++slot) {
        if (open[slot])
            open[slot]->close();
    }
    CLogger::Instance().Log(1, "Browser", "%d browser windows restored of %u", opened, total);
    return opened;
}

void CBrowserWindowList::Forget(CBrowserFrame* frame)
{
    m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(),
                                  [frame](const QPointer<CBrowserFrame>& each) { return !each || each == frame; }),
                   m_frames.end());
    PublishWindowServices();
}

// The font keys and the read road's style sync reach a browser only while
// a window is open.
void CBrowserWindowList::PublishWindowServices()
{
    const bool open = Count() > 0;
    if (open) {
        InstallService<IFontKeys>(this);
        InstallService<IBrowserFrame>(this);
        return;
    }
    if (Service<IFontKeys>() == this)
        InstallService<IFontKeys>(nullptr);
    if (Service<IBrowserFrame>() == this)
        InstallService<IBrowserFrame>(nullptr);
}

int32_t CBrowserWindowList::Count() const
{
    return static_cast<int32_t>(std::count_if(m_frames.begin(), m_frames.end(),
                                              [](const QPointer<CBrowserFrame>& each) { return !each.isNull(); }));
}

void CBrowserWindowList::ShowAll(bool shown)
{
    for (const QPointer<CBrowserFrame>& frame : m_frames) {
        if (frame)
            frame->setVisible(shown);
    }
}

CBrowserFrame* CBrowserWindowList::FirstFrame() const
{
    for (const QPointer<CBrowserFrame>& frame : m_frames) {
        if (frame)
            return frame;
    }
    return nullptr;
}

CBrowserDoc* CBrowserWindowList::FirstDocument() const
{
    CBrowserFrame* frame = FirstFrame();
    return frame ? frame->Document() : nullptr;
}

QMdiSubWindow* CBrowserWindowList::FirstBrowserFrame() const
{
    return FirstFrame();
}

bool CBrowserWindowList::RunFrameCommand(uint32_t command)
{
    CBrowserFrame* frame = FirstFrame();
    return frame && frame->RunCommand(command);
}

bool CBrowserWindowList::IsFrameCommandChecked(uint32_t command) const
{
    const CBrowserFrame* frame = FirstFrame();
    return frame && frame->IsCommandChecked(command);
}

std::vector<ui::BrowserWindowState> CBrowserWindowList::Browsers()
{
    std::vector<ui::BrowserWindowState> states;
    for (const QPointer<CBrowserFrame>& frame : m_frames) {
        if (!frame)
            continue;
        ui::BrowserWindowState state;
        state.frame = frame;
        state.fontDsn = frame->Document()->GetFontDSN();
        state.messageDsn = frame->Document()->GetMessageDSN();
        state.bitmapDsn = frame->Document()->GetBitmapDSN();
        state.assetType = static_cast<uint32_t>(frame->AssetType());
        state.viewType = static_cast<uint32_t>(frame->ViewType());
        state.assetSize = static_cast<uint32_t>(frame->IconSize());
        state.barState = frame->BarState();
        states.push_back(state);
    }
    return states;
}

bool CBrowserWindowList::AddFile(const QString& path, const Image& thumbnail)
{
    CBrowserDoc* document = FirstDocument();
    if (!document || path.isEmpty())
        return false;
    assetdb::MessageRecord record;
    record.pathAndFile = path;
    record.messageNumber = MessageNumberOfFile(path);
    const QFileInfo file(path);
    if (file.exists())
        record.lastModified = file.lastModified().toSecsSinceEpoch();
    const bool existed = document->DeleteFirstMessageMatching(path, &record);
    if (!existed) {
        record.title = file.completeBaseName();
        record.author = qEnvironmentVariable("USER");
    }
    // The message just saved or read is the canvas's.
    if (!existed || IsAutoKeywords(record.keywords)) {
        CTimelineDoc* canvas = Service<CTimelineDoc>();
        record.keywords = MessageKeywordsOfScene(canvas ? canvas->GetCurrentScene() : nullptr);
    }
    if (record.lastModified == 0)
        record.lastModified = QDateTime::currentSecsSinceEpoch();
    record.fileState = assetdb::BrowserFileState::Present;
    const QImage picture = BrowserThumbnailOfCanvas(thumbnail);
    if (!picture.isNull())
        assetdb::ThumbnailBytesFromImage(picture, &record.thumbnail);
    return document->AddSavedMessageRecord(record);
}

bool CBrowserWindowList::HasDocument() const
{
    return FirstDocument() != nullptr;
}

QString CBrowserWindowList::FontDataSource() const
{
    const CBrowserDoc* document = FirstDocument();
    return document ? document->GetFontDSN() : QString();
}

QString CBrowserWindowList::MessageDataSource() const
{
    const CBrowserDoc* document = FirstDocument();
    return document ? document->GetMessageDSN() : QString();
}

QString CBrowserWindowList::DefaultFontDataSource() const
{
    const CPreferences* preferences = m_host.preferences ? m_host.preferences() : nullptr;
    return preferences ? preferences->FontDataSource() : QString();
}

QString CBrowserWindowList::DefaultMessageDataSource() const
{
    const CPreferences* preferences = m_host.preferences ? m_host.preferences() : nullptr;
    return preferences ? preferences->MessageDataSource() : QString();
}

bool CBrowserWindowList::RunNewBrowserCommand()
{
    return OpenBrowser() != nullptr;
}

void CBrowserWindowList::SetFontDataSource(const QString& dataSource)
{
    if (CBrowserFrame* frame = FirstFrame())
        frame->ChangeFontDSN(dataSource);
}

void CBrowserWindowList::SetMessageDataSource(const QString& dataSource)
{
    if (CBrowserFrame* frame = FirstFrame())
        frame->ChangeMessageDSN(dataSource);
}

intptr_t CBrowserWindowList::ApplyFontKey(const QString& name)
{
    CBrowserDoc* document = FirstDocument();
    const assetdb::FontStyleRecord* style = document ? document->Fonts().FindFontStyleByHotKey(name) : nullptr;
    if (!style)
        return 0;
    const assetdb::FontStyleRecord copy = *style;
    ApplyFontStyle(*document, copy, true);
    document->SelectRecord(copy.id);
    return 1;
}

intptr_t CBrowserWindowList::GetFontKeyRecord(const QString& name, LogFontA* font, EFFPAR* effects)
{
    return FindCatalogueFont(name, true, font, effects) ? 1 : 0;
}

bool CBrowserWindowList::FindCatalogueFont(const QString& name, bool byHotKey, LogFontA* font, EFFPAR* effects)
{
    CBrowserDoc* document = FirstDocument();
    if (!document || !font || !effects)
        return false;
    CBrowserFontStyles& fonts = document->Fonts();
    const assetdb::FontStyleRecord* style = byHotKey ? fonts.FindFontStyleByHotKey(name) : fonts.FindFontStyleByName(name);
    if (!style)
        return false;
    const assetdb::FontStyleRecord copy = *style;
    FontOfStyle(*document, copy, font, effects);
    return true;
}

bool CBrowserWindowList::FontOfDroppedStyle(const assetdb::FontStyleRecord& style, LogFontA* font, EFFPAR* effects)
{
    CBrowserDoc* document = DocumentHoldingStyle(&style);
    if (!document || !font || !effects)
        return false;
    // A copy: registering the bitmap font may reload the window's list.
    const assetdb::FontStyleRecord copy = style;
    FontOfStyle(*document, copy, font, effects);
    return true;
}

void CBrowserWindowList::SyncStylesToCanvas(bool all)
{
    CBrowserDoc* document = FirstDocument();
    if (!document)
        return;
    // The texts of the canvas scene that use a style (by its GUID) take
    // the style as it stands now, RGB fonts registered afresh.
    CMfcglView* canvas = GetActiveMfcglView();
    const std::vector<assetdb::FontStyleRecord> styles = document->FontStyles();
    for (const assetdb::FontStyleRecord& style : styles) {
        if (style.availability == assetdb::FontAvailabilityState::Missing)
            continue;
        if (!all && style.bitmapFontId == 0)
            continue;
        LogFontA font{};
        EFFPAR effects;
        FontOfStyle(*document, style, &font, &effects);
        // Texts are matched by the style's GUID: a style without one has none.
        const bool hasGuid = std::any_of(std::begin(style.effects.guid), std::end(style.effects.guid),
                                         [](uint8_t byte) { return byte != 0; });
        if (canvas && hasGuid)
            canvas->ReplaceFontInScene(effects, font);
    }
}

intptr_t CBrowserWindowList::ShowMessageFont(const QString& bitmapFontName)
{
    CBrowserFrame* frame = FirstFrame();
    return frame && frame->SelectStyleByFontName(bitmapFontName) ? 1 : 0;
}

bool CBrowserWindowList::ShowMessageStyle(const uint8_t* guid)
{
    CBrowserFrame* frame = FirstFrame();
    return frame && frame->SelectStyleByKey(guid);
}

} // namespace orvia::assetbrowser
