#pragma once

// CBrowserDoc: the document behind one browser window. It owns the window's
// database connections (font styles with their RGB bitmap fonts, messages,
// images), one search criteria per kind with its page position, and the
// page of records of every kind the window shows; every change of a list is
// announced to the views with an update hint (BrowserHints.h). Views and
// dialogs reach records by their index in the page or by their id, never
// by a pointer kept across a reload.
//
// Font-style and bitmap-font database work runs under the browser lock, the
// one lock the automation model takes around its own font-style work.
//
// The files of the message page and of the image page are watched while
// their kind is shown (BrowserDocWatch.cpp): a file of the page created,
// removed or renamed posts UWM_BROWSER_MESSAGE_FILE_CHANGED or
// UWM_BROWSER_IMAGE_FILE_CHANGED (the file id, the change) to the
// window's receiver, which sets the record's file state.
//
// User-interface thread only.

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetdb/BitmapFontDatabase.h"
#include "assetdb/BrowserRecords.h"
#include "assetdb/FontDatabase.h"
#include "assetdb/ImageDatabase.h"
#include "assetdb/MessageDatabase.h"
#include "assetdb/SearchCriteria.h"
#include "core/files/PathAndFileWatch.h"
#include "platform/messaging/ReceiverRef.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;
class QRecursiveMutex;

namespace orvia::assetbrowser {

class CBrowserFontStyles;

// What a new window starts from (the browser preferences): the default
// data sources and the page size (0: not set).
struct BrowserDataSources
{
    QString font;
    QString message;
    QString bitmap;
    int32_t pageSize = 0;
};

// Which kinds a per-window key set (or changed).
struct BrowserSourceFlags
{
    bool font = false;
    bool message = false;
    bool bitmap = false;
};

class CBrowserDoc
{
public:
    // An update hint for the views; `argument` is the record id of
    // kHintSelectRecord, else 0.
    using UpdateListener = std::function<void(int32_t hint, intptr_t argument)>;
    using TitleListener = std::function<void(const QString& title)>;

    explicit CBrowserDoc(QRecursiveMutex& browserLock);
    ~CBrowserDoc();
    CBrowserDoc(const CBrowserDoc&) = delete;
    CBrowserDoc& operator=(const CBrowserDoc&) = delete;

    // Views listen from their making to their end; the answer removes.
    int32_t AddUpdateListener(UpdateListener listener);
    void RemoveUpdateListener(int32_t id);
    void SetTitleListener(TitleListener listener) { m_titleListener = std::move(listener); }

    // Connects the data sources and loads the first pages. `windowKey`
    // non-empty: the per-window sources of that key ("Browser %2d") are
    // tried first. False (no window) when a source is invalid; the operator
    // was told which.
    bool OnNewDocument(const BrowserDataSources& defaults, const QString& windowKey);
    // The per-window data sources of `keyName`: which kinds were set.
    BrowserSourceFlags SelectWindowDSNs(const QString& keyName);
    // Points a kind at another data source and reloads it.
    void SetFontDSN(const QString& name, bool ascending);
    void SetMessageDSN(const QString& name, bool ascending);
    void SetBitmapDSN(const QString& name, bool ascending);
    QString GetFontDSN() const { return m_fonts.DataSourceName(); }
    QString GetMessageDSN() const { return m_messages.DataSourceName(); }
    QString GetBitmapDSN() const { return m_bitmaps.DataSourceName(); }
    int32_t GetFontCount() const { return static_cast<int32_t>(m_fontList.size()); }
    int32_t GetMessageCount() const { return m_messages.RecordCount(); }
    int32_t GetBitmapCount() const { return m_bitmaps.RecordCount(); }

    // The kind the frame shows: sets the title (and what is watched).
    void SetAssetKind(int32_t kind);
    int32_t AssetKind() const { return m_kind; }
    const QString& Title() const { return m_title; }

    bool SortAscending() const { return m_ascending; }
    void SetSortAscending(bool ascending) { m_ascending = ascending; }

    // Pages (messages and images): the criteria hold size and offset.
    void RefreshFonts(bool ascending);
    void RefreshMessages(bool ascending);
    void RefreshBitmaps(bool ascending);
    void FirstMessagePage(int32_t pageSize);
    void NextMessagePage(int32_t pageSize);
    void PreviousMessagePage(int32_t pageSize);
    void LastMessagePage(int32_t pageSize);
    void FirstBitmapPage(int32_t pageSize);
    void NextBitmapPage(int32_t pageSize);
    void PreviousBitmapPage(int32_t pageSize);
    void LastBitmapPage(int32_t pageSize);
    // `base` -1: from the current offset; `delta` -1: no step (reload at
    // the base). False when the offset would not change.
    bool SetMessageOffset(int32_t base, int32_t pageSize, int32_t delta);
    bool SetBitmapOffset(int32_t base, int32_t pageSize, int32_t delta);
    void GoToMessage(int32_t pageSize, int32_t messageNumber);
    bool MessageNumberExists(int32_t messageNumber);
    void SearchMessages();
    void SearchFonts();
    void SearchBitmaps();
    void SelectRecord(int32_t id);
    void NotifyViewState();
    // "Refresh Database" for the kind shown, with the frame's page size;
    // the clip-server and still-store kinds refresh the window's catalogues.
    void RefreshDatabase(int32_t kind, int32_t pageSize);
    // The object the window's catalogues hang on (the frame's view stack):
    // their refresh and the still store's title reach the document there.
    void SetCatalogueOwner(QObject* owner);

    // Messages.
    void AddMessageRecord(assetdb::MessageRecord record, bool showDialog, bool reload);
    // The record of a message file just saved: added quietly; when the
    // database refuses it, "File was saved but was not added to browser"
    // with the reason, and false. The page is reloaded either way.
    bool AddSavedMessageRecord(assetdb::MessageRecord record);
    void UpdateMessageRecord(assetdb::MessageRecord record);
    void DeleteMessageRecord(const assetdb::MessageRecord& record, bool reload, bool confirm);
    void DeleteMessagesWithPath(const QString& path);
    // Moves the first stored row of `path` into `record` (its descriptive
    // fields) and deletes it; false when there was none.
    bool DeleteFirstMessageMatching(const QString& path, assetdb::MessageRecord* record);
    const assetdb::MessageRecord* GetMessage(int32_t index) const;
    int32_t MessageIndexFromId(int32_t id) const;
    int32_t MessageIndexOfPath(const QString& path) const;
    void SetMessageFileState(int32_t index, bool present);

    // Images.
    void AddBitmapRecord(assetdb::BitmapRecord record, bool showDialog, bool reload);
    void UpdateBitmapRecord(assetdb::BitmapRecord record);
    void DeleteBitmapRecord(const assetdb::BitmapRecord& record, bool reload, bool confirm);
    const assetdb::BitmapRecord* GetBitmap(int32_t index) const;
    int32_t BitmapIndexFromId(int32_t id) const;
    void SetBitmapFileState(int32_t index, bool present);
    int32_t BitmapIndexOfPath(const QString& path) const;

    // File watching: where the pages' file changes are posted (the window);
    // the pages as they stand are watched from now on.
    void SetWatchReceiver(const ReceiverRef& receiver);
    // Stops (false) or restarts (true) the watch of a kind's page while the
    // window adds several files to it (a paste, a drop).
    void SetListWatching(int32_t kind, bool watching);
    // The window became active (its kind's page is watched again) or
    // inactive (nothing is watched: kAssetWatchNone).
    void SetWindowActive(bool active);
    bool IsWatchingMessages() const { return m_messageWatch.IsStarted(); }
    bool IsWatchingBitmaps() const { return m_bitmapWatch.IsStarted(); }
    // The path a file id of the kind's watch stands for (null: none).
    QString WatchedMessagePath(int32_t fileId) const { return m_messageWatch.GetWatchedPath(fileId); }
    QString WatchedBitmapPath(int32_t fileId) const { return m_bitmapWatch.GetWatchedPath(fileId); }

    // The pages as they stand.
    const std::vector<assetdb::FontStyleRecord>& FontStyles() const { return m_fontList; }
    const std::vector<assetdb::MessageRecord>& Messages() const { return m_messageList; }
    const std::vector<assetdb::BitmapRecord>& Bitmaps() const { return m_bitmapList; }
    // The row a view shows after a page load (-1: none chosen).
    int32_t MessageSelection() const { return m_messageSelection; }
    int32_t BitmapSelection() const { return m_bitmapSelection; }
    assetdb::CBrowserSearchCriteria& FontCriteria() { return m_fontCriteria; }
    assetdb::CBrowserSearchCriteria& MessageCriteria() { return m_messageCriteria; }
    assetdb::CBrowserSearchCriteria& BitmapCriteria() { return m_bitmapCriteria; }

    // The font styles' and RGB fonts' operations.
    CBrowserFontStyles& Fonts() { return *m_fontStyles; }
    // The font-style work of the other parts of the browser.
    assetdb::CBrowserFontDatabase& FontDatabase() { return m_fonts; }
    assetdb::CBrowserBitmapFontDatabase& BitmapFontDatabase() { return m_bitmapFonts; }
    QRecursiveMutex& BrowserLock() { return m_browserLock; }
    std::vector<assetdb::FontStyleRecord>& MutableFontStyles() { return m_fontList; }

private:
    enum class SourceKind
    {
        Font,
        Message,
        Bitmap,
    };
    enum class PageKind
    {
        Messages,
        Bitmaps,
    };
    enum class PageMove
    {
        First,
        Next,
        Previous,
        Last,
    };
    bool TryDataSource(SourceKind kind, const QString& name, bool* resolved);
    void MovePage(PageKind kind, PageMove move, int32_t pageSize);
    // "Delete ... from browser?", then "from disk?" for a file that is
    // there; false when the operator keeps the record.
    bool ConfirmRecordDeletion(const assetdb::MessageRecord& record, const QString& failureTitle);
    void LoadMessagePage(bool search, int32_t targetNumber);
    void LoadBitmapPage();
    // Watches the files of a page afresh (BrowserDocWatch.cpp): nothing
    // while its kind is not watched or no window receives the changes.
    void WatchPage(PageKind kind);
    // The watch flags of the kind shown; a page whose flag changed is
    // watched afresh (or no more).
    void SetWatchedKind(int32_t kind);
    void Announce(int32_t hint, intptr_t argument = 0);
    void SetTitleText(const QString& title);
    // The record dialogs (BrowserDocDialogs.cpp): false when cancelled.
    bool EditMessageRecord(assetdb::MessageRecord* record);
    bool EditBitmapRecord(assetdb::BitmapRecord* record);

    QRecursiveMutex& m_browserLock;
    std::map<int32_t, UpdateListener> m_listeners;
    int32_t m_nextListener = 1;
    TitleListener m_titleListener;
    assetdb::CBrowserSearchCriteria m_fontCriteria;
    assetdb::CBrowserSearchCriteria m_messageCriteria;
    assetdb::CBrowserSearchCriteria m_bitmapCriteria;
    assetdb::CBrowserBitmapFontDatabase m_bitmapFonts;
    assetdb::CBrowserFontDatabase m_fonts;
    assetdb::CBrowserBitmapDatabase m_bitmaps;
    assetdb::CBrowserMessageDatabase m_messages;
    std::vector<assetdb::FontStyleRecord> m_fontList;
    std::unique_ptr<CBrowserFontStyles> m_fontStyles;
    std::vector<assetdb::MessageRecord> m_messageList;
    std::vector<assetdb::BitmapRecord> m_bitmapList;
    int32_t m_messageSelection = -1;
    int32_t m_bitmapSelection = -1;
    int32_t m_kind = kAssetKindUnset;
    QString m_title;
    bool m_ascending = true;
    QObject* m_catalogueOwner = nullptr;
    ReceiverRef m_watchReceiver;
    CPathAndFileWatch m_messageWatch;
    CPathAndFileWatch m_bitmapWatch;
    // Which pages the kind shown watches (both until a kind is shown), and
    // which are stopped while files are added.
    bool m_watchMessages = true;
    bool m_watchBitmaps = true;
    bool m_messageWatchHeld = false;
    bool m_bitmapWatchHeld = false;

    static constexpr int32_t kAssetKindUnset = -1;
};

} // namespace orvia::assetbrowser
