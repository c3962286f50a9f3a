#include "assetbrowser/browserdoc/BrowserDoc.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserdoc/BrowserPaging.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetdb/DataSourceWritable.h"
#include "assetdb/FontAvailability.h"
#include "assetdb/MessageRows.h"
#include "assetdb/OdbcDataSources.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace orvia::assetbrowser {

namespace {

// The most of a database's reason the not-added message quotes.
constexpr qsizetype kNotAddedReasonLimit = 260;

int32_t BrowserDocPrompt(const QString& text, PromptButtons buttons = PromptButtons::OK,
                         PromptIcon icon = PromptIcon::None, const QString& caption = QString())
{
    PromptRequest request;
    request.text = text;
    request.caption = caption;
    request.buttons = buttons;
    request.icon = icon;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request);
}

int32_t IndexWhere(const std::vector<assetdb::MessageRecord>& list, int32_t id)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CopyDescriptiveFields(const assetdb::MessageRecord& from, assetdb::MessageRecord* to)
{
    to->keywords = from.keywords;
    to->author = from.author;
    to->title = from.title;
    to->subject = from.subject;
    to->assetGuid = from.assetGuid;
    to->comments = from.comments;
}

int64_t BrowserNowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

CBrowserDoc::CBrowserDoc(QRecursiveMutex& browserLock)
    : m_browserLock(browserLock)
    , m_fontStyles(std::make_unique<CBrowserFontStyles>(*this))
{
}

int32_t CBrowserDoc::AddUpdateListener(UpdateListener listener)
{
    const int32_t id = m_nextListener++;
    m_listeners[id] = std::move(listener);
    return id;
}

void CBrowserDoc::RemoveUpdateListener(int32_t id)
{
    m_listeners.erase(id);
}

CBrowserDoc::~CBrowserDoc()
{
    m_fontCriteria.ClearCriteria();
    m_messageCriteria.ClearCriteria();
    m_bitmapCriteria.ClearCriteria();
    QMutexLocker lock(&m_browserLock);
    m_fonts.Close();
    m_bitmapFonts.Close();
}

bool CBrowserDoc::TryDataSource(SourceKind kind, const QString& name, bool* resolved)
{
    QString location;
    *resolved = !name.isEmpty() && assetdb::ResolveDataSource(name, &location);
    if (!*resolved)
        return false;
    // A read-only database is made writable when the operator agrees;
    // otherwise the source is not taken.
    if (!assetdb::CheckDataSourceWritable(location))
        return false;
    switch (kind) {
    case SourceKind::Font: {
        QMutexLocker lock(&m_browserLock);
        if (!m_fonts.Reconnect(name))
            return false;
        return m_bitmapFonts.Reconnect(name);
    }
    case SourceKind::Message:
        return m_messages.Reconnect(name);
    case SourceKind::Bitmap:
        return m_bitmaps.Reconnect(name);
    }
    return false;
}

BrowserSourceFlags CBrowserDoc::SelectWindowDSNs(const QString& keyName)
{
    BrowserSourceFlags flags;
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (keyName.isEmpty() || !store.KeyExists(keyName))
        return flags;
    struct Entry
    {
        const char* value;
        SourceKind kind;
        bool* flag;
        const char* failure;
    };
    const Entry entries[] = {
        {"FontDSN", SourceKind::Font, &flags.font, "Font DSN %1 not valid\nAttempting to select default.."},
        {"MessageDSN", SourceKind::Message, &flags.message,
         "Message DSN %1 not valid\nAttempting to select default.."},
        {"BitmapDSN", SourceKind::Bitmap, &flags.bitmap, "Bitmap DSN %1 not valid\nAttempting to select default.."},
    };
    for (const Entry& entry : entries) {
        const std::optional<CRegistryStore::Value> value = store.GetValue(keyName, QString::fromLatin1(entry.value));
        if (!value || value->type != CRegistryStore::ValueType::String)
            continue;
        bool resolved = false;
        if (TryDataSource(entry.kind, value->text, &resolved))
            *entry.flag = true;
        else
            BrowserDocPrompt(QString::fromLatin1(entry.failure).arg(value->text));
    }
    return flags;
}

bool CBrowserDoc::OnNewDocument(const BrowserDataSources& defaults, const QString& windowKey)
{
    BrowserSourceFlags flags = SelectWindowDSNs(windowKey);
    bool resolved = false;
    const bool fontOk = flags.font || TryDataSource(SourceKind::Font, defaults.font, &resolved);
    const bool messageOk = flags.message || TryDataSource(SourceKind::Message, defaults.message, &resolved);
    const bool bitmapOk = flags.bitmap || TryDataSource(SourceKind::Bitmap, defaults.bitmap, &resolved);
    if (!fontOk || !messageOk || !bitmapOk) {
        QString text = QStringLiteral("Cannot create browser window! The following data sources are invalid:\n\n");
        if (!fontOk)
            text += QStringLiteral("Font DSN: ") + defaults.font + QLatin1Char('\n');
        if (!messageOk)
            text += QStringLiteral("Message DSN: ") + defaults.message + QLatin1Char('\n');
        text += QStringLiteral("\nUse Config/Preferences/Browser to select different data sources");
        BrowserDocPrompt(text);
        return false;
    }
    if (defaults.pageSize > 0) {
        m_fontCriteria.SetPageSize(defaults.pageSize);
        m_messageCriteria.SetPageSize(defaults.pageSize);
        m_bitmapCriteria.SetPageSize(defaults.pageSize);
    }
    {
        QMutexLocker lock(&m_browserLock);
        m_fonts.LoadFontStyles(&m_fontList, m_fontCriteria, true);
    }
    assetdb::MarkFontAvailability(&m_fontList);
    LoadMessagePage(false, -1);
    LoadBitmapPage();
    return true;
}

void CBrowserDoc::SetFontDSN(const QString& name, bool ascending)
{
    bool resolved = false;
    if (TryDataSource(SourceKind::Font, name, &resolved)) {
        m_fontCriteria.ClearCriteria();
        RefreshFonts(ascending);
    } else if (!resolved) {
        BrowserDocPrompt(QStringLiteral("Cannot find database %1").arg(name), PromptButtons::OK, PromptIcon::Warning,
                         QStringLiteral("Error Setting Font DSN"));
    }
}

void CBrowserDoc::SetMessageDSN(const QString& name, bool ascending)
{
    bool resolved = false;
    if (TryDataSource(SourceKind::Message, name, &resolved)) {
        m_messageCriteria.ClearCriteria();
        RefreshMessages(ascending);
    } else if (!resolved) {
        BrowserDocPrompt(QStringLiteral("Cannot find database %1").arg(name), PromptButtons::OK, PromptIcon::Warning,
                         QStringLiteral("Error Setting Message DSN"));
    }
}

void CBrowserDoc::SetBitmapDSN(const QString& name, bool ascending)
{
    bool resolved = false;
    if (TryDataSource(SourceKind::Bitmap, name, &resolved)) {
        m_bitmapCriteria.ClearCriteria();
        RefreshBitmaps(ascending);
    } else if (!resolved) {
        BrowserDocPrompt(QStringLiteral("Cannot find database %1").arg(name), PromptButtons::OK, PromptIcon::Warning,
                         QStringLiteral("Error Setting Bitmap DSN"));
    }
}

void CBrowserDoc::SetAssetKind(int32_t kind)
{
    m_kind = kind;
    SetWatchedKind(kind);
    switch (kind) {
    case kAssetFonts:
        SetTitleText(GetFontDSN());
        break;
    case kAssetMessages:
        SetTitleText(GetMessageDSN());
        break;
    case kAssetImages:
        SetTitleText(GetBitmapDSN());
        break;
    case kAssetQueltaStills:
        SetTitleText(QStringLiteral("Quelta Stills"));
        break;
    case kAssetQueltaClips:
        SetTitleText(QStringLiteral("Quelta Clips"));
        break;
    case kAssetVaranox:
        SetTitleText(QStringLiteral("Varanox!"));
        break;
    case kAssetQuantel:
        if (CBrowserCatalogues* catalogues = CBrowserCatalogues::Of(m_catalogueOwner))
            SetTitleText(catalogues->StoreTitle());
        else
            SetTitleText(QStringLiteral("Quantel "));
        break;
    default:
        break;
    }
}

void CBrowserDoc::SetCatalogueOwner(QObject* owner)
{
    m_catalogueOwner = owner;
    CBrowserCatalogues* catalogues = CBrowserCatalogues::Of(owner);
    if (!catalogues)
        return;
    // The still store names itself once its first page is loaded.
    catalogues->Listen(owner, {}, [this](const QString& title) {
        if (m_kind == kAssetQuantel)
            SetTitleText(title);
    });
}

void CBrowserDoc::SetTitleText(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    if (m_titleListener)
        m_titleListener(m_title);
}

void CBrowserDoc::Announce(int32_t hint, intptr_t argument)
{
    // A listener may add or remove listeners while it runs.
    const std::map<int32_t, UpdateListener> listeners = m_listeners;
    for (const auto& [id, listener] : listeners) {
        if (m_listeners.count(id))
            listener(hint, argument);
    }
}

void CBrowserDoc::RefreshFonts(bool ascending)
{
    {
        QMutexLocker lock(&m_browserLock);
        m_fonts.LoadFontStyles(&m_fontList, m_fontCriteria, ascending);
    }
    assetdb::MarkFontAvailability(&m_fontList);
    Announce(kHintFontsLoaded);
}

void CBrowserDoc::SearchFonts()
{
    {
        QMutexLocker lock(&m_browserLock);
        m_fonts.LoadRankedFontStyles(&m_fontList, m_fontCriteria);
    }
    assetdb::MarkFontAvailability(&m_fontList);
    Announce(kHintFontsLoaded);
}

void CBrowserDoc::LoadMessagePage(bool search, int32_t targetNumber)
{
    m_messages.LoadMessagePage(&m_messageList, m_messageCriteria, m_ascending, search, targetNumber);
    WatchPage(PageKind::Messages);
    CLogger& log = CLogger::Instance();
    const int32_t count = static_cast<int32_t>(m_messageList.size());
    QString line = QString::asprintf("%d of %d messages shown from offset %d", count, m_messages.RecordCount(),
                                     m_messageCriteria.offset);
    if (count > 0)
        line += QStringLiteral(", first title is %1").arg(m_messageList.front().title);
    if (count > 1)
        line += QStringLiteral(", last title is %1").arg(m_messageList.back().title);
    log.Log(1, "Browser", "%s", qPrintable(line));
}

void CBrowserDoc::RefreshMessages(bool ascending)
{
    m_ascending = ascending;
    LoadMessagePage(false, -1);
    Announce(kHintMessagesLoaded);
    m_messageSelection = -1;
}

void CBrowserDoc::SearchMessages()
{
    LoadMessagePage(true, -1);
    Announce(kHintMessagesLoaded);
    m_messageSelection = -1;
}

void CBrowserDoc::LoadBitmapPage()
{
    m_bitmaps.LoadImagePage(&m_bitmapList, m_bitmapCriteria, m_ascending);
    WatchPage(PageKind::Bitmaps);
    const int32_t count = static_cast<int32_t>(m_bitmapList.size());
    QString line = QString::asprintf("%d of %d bitmaps shown from offset %d", count, m_bitmaps.RecordCount(),
                                     m_bitmapCriteria.offset);
    if (count > 0)
        line += QStringLiteral(", first title is %1").arg(m_bitmapList.front().title);
    if (count > 1)
        line += QStringLiteral(", last title is %1").arg(m_bitmapList.back().title);
    CLogger::Instance().Log(1, "Browser", "%s", qPrintable(line));
}

void CBrowserDoc::RefreshBitmaps(bool ascending)
{
    m_ascending = ascending;
    LoadBitmapPage();
    Announce(kHintImagesLoaded);
    m_bitmapSelection = -1;
}

void CBrowserDoc::SearchBitmaps()
{
    RefreshBitmaps(m_ascending);
}

void CBrowserDoc::MovePage(PageKind kind, PageMove move, int32_t pageSize)
{
    const bool messages = kind == PageKind::Messages;
    assetdb::CBrowserSearchCriteria& criteria = messages ? m_messageCriteria : m_bitmapCriteria;
    int32_t& selection = messages ? m_messageSelection : m_bitmapSelection;
    const int32_t total = messages ? m_messages.RecordCount() : m_bitmaps.RecordCount();
    switch (move) {
    case PageMove::First:
        criteria.SetPageSize(pageSize);
        criteria.SetSkip(0);
        selection = 0;
        break;
    case PageMove::Next:
        criteria.total = total;
        criteria.SetPageSize(pageSize);
        criteria.PageStep(true);
        selection = 0;
        break;
    case PageMove::Previous:
        criteria.SetPageSize(pageSize);
        criteria.PageStep(false);
        selection = -1;
        break;
    case PageMove::Last:
        selection = pageSize - 1;
        criteria.SetPageSize(pageSize);
        criteria.SetSkip(total - criteria.pageSize + 1);
        break;
    }
    if (messages)
        RefreshMessages(m_ascending);
    else
        RefreshBitmaps(m_ascending);
}

void CBrowserDoc::FirstMessagePage(int32_t pageSize)
{
    MovePage(PageKind::Messages, PageMove::First, pageSize);
}

void CBrowserDoc::NextMessagePage(int32_t pageSize)
{
    MovePage(PageKind::Messages, PageMove::Next, pageSize);
}

void CBrowserDoc::PreviousMessagePage(int32_t pageSize)
{
    MovePage(PageKind::Messages, PageMove::Previous, pageSize);
}

void CBrowserDoc::LastMessagePage(int32_t pageSize)
{
    MovePage(PageKind::Messages, PageMove::Last, pageSize);
}

void CBrowserDoc::FirstBitmapPage(int32_t pageSize)
{
    MovePage(PageKind::Bitmaps, PageMove::First, pageSize);
}

void CBrowserDoc::NextBitmapPage(int32_t pageSize)
{
    MovePage(PageKind::Bitmaps, PageMove::Next, pageSize);
}

void CBrowserDoc::PreviousBitmapPage(int32_t pageSize)
{
    MovePage(PageKind::Bitmaps, PageMove::Previous, pageSize);
}

void CBrowserDoc::LastBitmapPage(int32_t pageSize)
{
    MovePage(PageKind::Bitmaps, PageMove::Last, pageSize);
}

bool CBrowserDoc::SetMessageOffset(int32_t base, int32_t pageSize, int32_t delta)
{
    const BrowserPageMove move = ComputePageMove(m_messageCriteria.offset, m_messages.RecordCount(), base, pageSize,
                                                 delta, BrowserPageStart::BaseThenDelta);
    if (!move.changed)
        return false;
    m_messageSelection = move.selection;
    if (move.offset >= 0)
        m_messageCriteria.offset = move.offset;
    m_messageCriteria.SetPageSize(move.pageSize);
    CLogger::Instance().Log(1, "Browser", "Setting Message Offset to %d, pageSize %d", m_messageCriteria.offset,
                            m_messageCriteria.pageSize);
    RefreshMessages(m_ascending);
    return true;
}

bool CBrowserDoc::SetBitmapOffset(int32_t base, int32_t pageSize, int32_t delta)
{
    const BrowserPageMove move = ComputePageMove(m_bitmapCriteria.offset, m_bitmaps.RecordCount(), base, pageSize,
                                                 delta, BrowserPageStart::CurrentThenDelta);
    if (!move.changed)
        return false;
    m_bitmapSelection = move.selection;
    if (move.offset >= 0)
        m_bitmapCriteria.offset = move.offset;
    m_bitmapCriteria.SetPageSize(move.pageSize);
    RefreshBitmaps(m_ascending);
    return true;
}

void CBrowserDoc::GoToMessage(int32_t pageSize, int32_t messageNumber)
{
    m_messageCriteria.items.clear();
    m_messageCriteria.SetPageSize(pageSize);
    m_messageCriteria.SetSkip(0);
    LoadMessagePage(false, messageNumber);
    m_messageSelection = 0;
    Announce(kHintMessagesLoaded);
    m_messageSelection = -1;
}

bool CBrowserDoc::MessageNumberExists(int32_t messageNumber)
{
    return m_messages.MessageNumberExists(messageNumber);
}

void CBrowserDoc::SelectRecord(int32_t id)
{
    Announce(kHintSelectRecord, id);
}

void CBrowserDoc::NotifyViewState()
{
    Announce(kHintViewState);
}

void CBrowserDoc::RefreshDatabase(int32_t kind, int32_t pageSize)
{
    switch (kind) {
    case kAssetFonts:
        RefreshFonts(m_ascending);
        m_fontStyles->RepairFontStyles();
        Announce(kHintFontsLoaded);
        break;
    case kAssetMessages:
        SetMessageOffset(-1, pageSize, -1);
        break;
    case kAssetImages:
        SetBitmapOffset(-1, pageSize, -1);
        break;
    case kAssetQueltaStills:
    case kAssetQueltaClips:
    case kAssetQuantel:
        if (CBrowserCatalogues* catalogues = CBrowserCatalogues::Of(m_catalogueOwner))
            catalogues->RefreshDatabase(kind);
        break;
    default:
        break;
    }
}

void CBrowserDoc::AddMessageRecord(assetdb::MessageRecord record, bool showDialog, bool reload)
{
    record.lastModified = BrowserNowSeconds();
    if (showDialog && !EditMessageRecord(&record))
        return;
    if (!m_messages.AddMessage(&record)) {
        BrowserDocPrompt(QStringLiteral("An unknown error occurred adding \"%1\" to the database.\nRefresh the "
                                        "browser to ensure an entry was created")
                             .arg(record.title),
                         PromptButtons::OK, PromptIcon::Warning);
    }
    if (reload)
        RefreshMessages(m_ascending);
}

bool CBrowserDoc::AddSavedMessageRecord(assetdb::MessageRecord record)
{
    QString error;
    const bool added = m_messages.AddMessage(&record, &error);
    if (!added) {
        CLogger::Instance().Log(7, "Browser", "Saved message \"%s\" not added: %s", qPrintable(record.pathAndFile),
                                qPrintable(error));
        BrowserDocPrompt(QStringLiteral("File was saved but was not added to browser:\n%1")
                             .arg(error.left(kNotAddedReasonLimit)),
                         PromptButtons::OK, PromptIcon::Warning);
    }
    // A row moved out for the record comes back with the page.
    RefreshMessages(m_ascending);
    return added;
}

void CBrowserDoc::UpdateMessageRecord(assetdb::MessageRecord record)
{
    record.lastModified = BrowserNowSeconds();
    m_messages.UpdateMessage(&record);
    RefreshMessages(m_ascending);
}

bool CBrowserDoc::ConfirmRecordDeletion(const assetdb::MessageRecord& record, const QString& failureTitle)
{
    if (BrowserDocPrompt(QStringLiteral("Delete \"%1\" from browser?").arg(record.title), PromptButtons::YesNo) != IDYES)
        return false;
    if (record.fileState == assetdb::BrowserFileState::Present &&
        BrowserDocPrompt(QStringLiteral("Delete \"%1\" from disk?").arg(record.pathAndFile), PromptButtons::YesNo) ==
            IDYES) {
        CLogger::Instance().Log(3, "Browser", "Deleting \"%s\" from disk", qPrintable(record.pathAndFile));
        QFile file(record.pathAndFile);
        if (!file.remove())
            BrowserDocPrompt(file.errorString() + QStringLiteral(": ") + record.pathAndFile, PromptButtons::OK,
                             PromptIcon::None, failureTitle);
    }
    CLogger::Instance().Log(3, "Browser", "Deleting \"%s\" from browser", qPrintable(record.title));
    return true;
}

void CBrowserDoc::DeleteMessageRecord(const assetdb::MessageRecord& record, bool reload, bool confirm)
{
    if (confirm && !ConfirmRecordDeletion(record, QStringLiteral("Cannot Delete Message!")))
        return;
    if (confirm)
        m_messageWatch.Unwatch(record.pathAndFile);
    m_messages.DeleteMessage(record);
    if (reload)
        RefreshMessages(m_ascending);
}

void CBrowserDoc::DeleteMessagesWithPath(const QString& path)
{
    bool deleted = false;
    for (const assetdb::MessageRecord& record : m_messageList) {
        if (record.pathAndFile.compare(path, Qt::CaseInsensitive) == 0)
            deleted = m_messages.DeleteMessage(record) || deleted;
    }
    if (deleted)
        RefreshMessages(m_ascending);
}

bool CBrowserDoc::DeleteFirstMessageMatching(const QString& path, assetdb::MessageRecord* record)
{
    // The path is a bound value: whatever it holds, it only ever matches.
    QString error;
    auto query = m_messages.Select(
        {QStringLiteral("Select * From Messages where assetType = 0 and PathAndFile = ?"), {path}}, true, &error);
    if (query) {
        if (!query->next())
            return false;
        assetdb::MessageRecord stored;
        assetdb::ReadMessageRow(*query, &stored, assetdb::MessageAssetType::Message);
        CopyDescriptiveFields(stored, record);
        query.reset();
        return m_messages.DeleteMessage(stored);
    }
    if (!error.isEmpty())
        CLogger::Instance().Log(7, "Main", "Exception in CBrowserDoc::DeleteFirstMessageMatching\n%s",
                                qPrintable(error));
    const int32_t index = MessageIndexOfPath(path);
    if (index < 0)
        return false;
    const assetdb::MessageRecord stored = m_messageList[static_cast<size_t>(index)];
    CopyDescriptiveFields(stored, record);
    return m_messages.DeleteMessage(stored);
}

const assetdb::MessageRecord* CBrowserDoc::GetMessage(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_messageList.size()))
        return nullptr;
    return &m_messageList[static_cast<size_t>(index)];
}

int32_t CBrowserDoc::MessageIndexFromId(int32_t id) const
{
    return IndexWhere(m_messageList, id);
}

int32_t CBrowserDoc::MessageIndexOfPath(const QString& path) const
{
    for (size_t i = 0; i < m_messageList.size(); ++i) {
        if (m_messageList[i].pathAndFile.compare(path, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void CBrowserDoc::SetMessageFileState(int32_t index, bool present)
{
    if (index < 0 || index >= static_cast<int32_t>(m_messageList.size()))
        return;
    m_messageList[static_cast<size_t>(index)].fileState =
        present ? assetdb::BrowserFileState::Present : assetdb::BrowserFileState::Missing;
}

void CBrowserDoc::AddBitmapRecord(assetdb::BitmapRecord record, bool showDialog, bool reload)
{
    record.lastModified = BrowserNowSeconds();
    if (showDialog && !EditBitmapRecord(&record))
        return;
    if (!m_bitmaps.AddImage(&record)) {
        BrowserDocPrompt(QStringLiteral("An unknown error occurred adding \"%1\" to the database.\nRefresh the "
                                        "browser to ensure an entry was created")
                             .arg(record.title),
                         PromptButtons::OK, PromptIcon::Warning);
    }
    if (reload)
        RefreshBitmaps(m_ascending);
}

void CBrowserDoc::UpdateBitmapRecord(assetdb::BitmapRecord record)
{
    record.lastModified = BrowserNowSeconds();
    m_bitmaps.UpdateImage(&record);
    RefreshBitmaps(m_ascending);
}

void CBrowserDoc::DeleteBitmapRecord(const assetdb::BitmapRecord& record, bool reload, bool confirm)
{
    if (confirm && !ConfirmRecordDeletion(record, QStringLiteral("Cannot Delete Image!")))
        return;
    m_bitmaps.DeleteImage(record);
    if (reload)
        RefreshBitmaps(m_ascending);
}

const assetdb::BitmapRecord* CBrowserDoc::GetBitmap(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_bitmapList.size()))
        return nullptr;
    return &m_bitmapList[static_cast<size_t>(index)];
}

int32_t CBrowserDoc::BitmapIndexFromId(int32_t id) const
{
    return IndexWhere(m_bitmapList, id);
}

void CBrowserDoc::SetBitmapFileState(int32_t index, bool present)
{
    if (index < 0 || index >= static_cast<int32_t>(m_bitmapList.size()))
        return;
    m_bitmapList[static_cast<size_t>(index)].fileState =
        present ? assetdb::BrowserFileState::Present : assetdb::BrowserFileState::Missing;
}

} // namespace orvia::assetbrowser
