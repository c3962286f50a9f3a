#pragma once

// CBrowserFrame: the window of one asset browser, an MDI child over one
// CBrowserDoc. It keeps every view of the window (made once from the view
// table, shown or hidden), three tool bars ("Browser Commands" on the left,
// "Browser Assets" at the top, "Browser Page Navigation" at the bottom) and
// the window's settings: the asset kind shown, the view kind and the icon
// size, read from its "Browser %2d" key when the main frame restores it.
// It turns the browser commands of tool bars and keys into calls on the
// document and the views, and pages the document for its views.

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/frame/BrowserViewTable.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/MessageReceiver.h"

#include <QByteArray>
#include <QMdiSubWindow>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>

class QAction;
class QMainWindow;
class QStackedWidget;
class QToolBar;

namespace orvia::assetdb {
struct MessageRecord;
}

namespace orvia::assetbrowser {

class CBrowserDoc;

class CBrowserFrame : public QMdiSubWindow
{
public:
    // The first window's place and size in the MDI client.
    static constexpr int kDefaultLeft = 4;
    static constexpr int kDefaultTop = 3;
    static constexpr int kDefaultWidth = 130;
    static constexpr int kDefaultHeight = 390;

    // `document` is owned by the frame. `restoreKey` non-empty: the main
    // frame restores this window; its settings are read from that key.
    CBrowserFrame(std::unique_ptr<CBrowserDoc> document, const QString& restoreKey,
                  const std::vector<BrowserKindEntry>& table = BrowserKindTable(), QWidget* parent = nullptr);
    ~CBrowserFrame() override;

    CBrowserDoc* Document() const { return m_document.get(); }
    int32_t AssetType() const { return m_assetKind; }
    int32_t ViewType() const { return m_viewKind; }
    int32_t IconSize() const { return m_iconSize; }
    const QString& KeyName() const { return m_keyName; }
    QByteArray BarState() const;
    // Reads the stored bar state (the first show of a restored window).
    void RestoreBarState(const QByteArray& state);
    // The bar state stored under the window's key, when there is one.
    void RestoreStoredBarState();
    // The main frame restores its layout over this open window: its asset
    // kind, view kind, icon size and place are read again from `key`
    // ("Browser %2d"), with `withBars` its bar state too.
    void RestoreSettings(const QString& key, bool withBars);

    // The font style of a GUID (16 bytes) or of a font name is made the
    // font views' current one (its RGB font registered); nothing more when
    // the icon view's current style is that one already. False when no
    // style has it.
    bool SelectStyleByKey(const uint8_t* guid);
    bool SelectStyleByFontName(const QString& name);

    // Runs a browser command (tool bars, keys, and the main window's
    // ID_VIEW_BROWSER_COMMANDS_BAR, ..._ASSETS_BAR, ..._PAGES_BAR, which show
    // or hide the bar of that id, checked while it shows); false when it is
    // not one of the frame's or is disabled.
    bool RunCommand(uint32_t id);
    bool IsCommandEnabled(uint32_t id) const;
    bool IsCommandChecked(uint32_t id) const;
    QAction* CommandAction(uint32_t id) const;

    // Shows another asset kind (nothing when it is shown already).
    void ShowKind(int32_t kind);
    // Shows the text (0), icon (1) or icon-and-text (2) view of the kind.
    void ShowViewKind(int32_t viewKind);
    void SetIconSize(int32_t iconSize);
    // Records per page of the shown view (or the fixed fetch size).
    int32_t GetPageSize() const;
    // Sets the fixed fetch size (the preference "BROWSER_FETCH_SIZE"; 0: off).
    void SetFetchSize(int32_t size) { m_fetchSize = size; }
    // A view's page step (base position or -1, a signed step); true when a
    // page was loaded.
    bool PageStep(int32_t base, int32_t step);
    void PageCommand(uint32_t id);
    void Sort(bool ascending);

    // The shown view (a CBrowserIconView or a CBrowserTextView), or null.
    QWidget* ActiveView() const { return m_active; }
    // The view of a kind and view kind, or null.
    QWidget* View(int32_t kind, int32_t viewKind) const;

    // Refreshes a message record from the canvas message: with `save` the
    // message is saved into the record's file first (the save's checks
    // apply), else only the thumbnail is drawn; a new record replaces the
    // rows of its file, another is updated. False when nothing was stored.
    bool UpdateRecordFromCanvas(bool save, bool newRecord, assetdb::MessageRecord record);

    // "Save to database" (BrowserFrameSave.cpp) for the kind shown: fonts
    // store the properties window's style as a new style (after its
    // "Font Information" dialog), messages the canvas message; the
    // clip-server stills and the still store export the canvas as their
    // views' Update does. False when nothing was done.
    bool SaveToDatabase();
    // The canvas message as a new record of its file (its number and path,
    // or in named mode its file; keywords from its texts): saved, drawn
    // and stored in place of the rows of that file. False when nothing
    // was stored.
    bool AddMessageToBrowser();

    // Point the document at another data source when the name differs
    // from its own: fonts (reloaded while shown), or messages and images
    // together (reloaded while either is shown).
    void ChangeFontDSN(const QString& name);
    void ChangeMessageDSN(const QString& name);
    // "Select/create data&base": the data-source selection over the
    // document's sources; the ones chosen are taken. False when cancelled
    // or when the program offers no selection.
    bool SelectDataSources();

    // A command the frame hands on (search, go to message, data sources,
    // paste, save to database): enabled while it has a handler.
    void SetCommandHandler(uint32_t id, std::function<void()> handler);
    // The window rectangle stored under the restore key (screen
    // coordinates), when there was one.
    const std::optional<QRect>& StoredRect() const { return m_storedRect; }

    // Called when the frame closes (the window list forgets it).
    void SetClosingHook(std::function<void(CBrowserFrame*)> hook) { m_closingHook = std::move(hook); }

    // The window's receiver (BrowserFrameMessages.cpp): the file watch of
    // its message and image pages posts their files' changes here.
    ReceiverRef Receiver() const { return m_receiver.Ref(); }
    // A record's file state changed (kind kAssetMessages or kAssetImages,
    // its index on the page): it is kept and the shown view repaints it.
    void SetRecordFileState(int32_t kind, int32_t index, bool present);

    // Keys of the window: Ctrl+Tab, Enter, Page Up/Down, Home, End, the
    // arrows, Delete; true when taken.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using ViewTrio = std::array<QWidget*, 3>;

    void ReadSettings(const QString& key);
    void BuildToolBars();
    // The bar a main-window bar command names; null for another id.
    QToolBar* Bar(uint32_t id) const;
    void CreateViews();
    QWidget* MakeView(BrowserViewMaker maker, int32_t kind, int32_t viewKind);
    void ShowViewForKind();
    void ActivateView(QWidget* view);
    void UpdateCommandStates();
    void NotifyView(QWidget* view, int32_t hint, intptr_t argument);
    const BrowserKindEntry* Entry(int32_t kind) const;
    int32_t NextKindOnCtrlTab() const;
    QAction* AddCommand(QToolBar* bar, uint32_t id, const QString& text, const QString& tip, bool checkable);
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool SaveStyleToDatabase();
    // A watched file of the kind's page was created, removed or renamed.
    void OnWatchedFileChanged(int32_t kind, int32_t fileId);

    std::unique_ptr<CBrowserDoc> m_document;
    std::vector<BrowserKindEntry> m_table;
    QMainWindow* m_body = nullptr;
    QStackedWidget* m_stack = nullptr;
    QToolBar* m_commandsBar = nullptr;
    QToolBar* m_assetsBar = nullptr;
    QToolBar* m_pagesBar = nullptr;
    std::map<uint32_t, QAction*> m_actions;
    // The views of each kind by view kind (text, icons, icons and text).
    std::map<int32_t, ViewTrio> m_views;
    QWidget* m_active = nullptr;
    QString m_keyName;
    int32_t m_assetKind = kAssetFonts;
    int32_t m_viewKind = kViewIcons;
    int32_t m_iconSize = kHintMediumIcons;
    std::map<uint32_t, std::function<void()>> m_handlers;
    std::optional<QRect> m_storedRect;
    std::function<void(CBrowserFrame*)> m_closingHook;
    int32_t m_fetchSize = 0;
    // Last: no message reaches a frame being destroyed.
    MessageReceiver m_receiver{[this](uint32_t message, uintptr_t wParam, intptr_t lParam,
                                      std::unique_ptr<MessagePayload>) { return OnMessage(message, wParam, lParam); }};
};

} // namespace orvia::assetbrowser
