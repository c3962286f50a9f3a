#pragma once

// CBrowserWindowList: the program's open browser windows, as the rest of
// the program reaches them. It makes a window (a CBrowserFrame over a new
// CBrowserDoc) for "New browser" and restores the saved ones ("Browser
// %2d"); it tells "save all" what each window keeps; the first window
// catalogues saved messages with their thumbnails, answers the font keys,
// the text windows' style look-ups and the automation model's data-source
// questions. The font keys and the style sync are published only while a
// window is open.
//
// User-interface thread only.

#include "automation/ports/BrowserWindow.h"
#include "document/ports/AssetBrowser.h"
#include "mainframe/ports/BrowserFrame.h"
#include "mainframe/ports/FontKeys.h"
#include "text/ports/FontCatalogue.h"
#include "ui/ports/BrowserWindows.h"
#include "ui/ports/DroppedFontStyles.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QMdiArea;
class QRecursiveMutex;

namespace orvia {
class CPreferences;
}

namespace orvia::assetbrowser {

class CBrowserDoc;
class CBrowserFrame;

class CBrowserWindowList final : public ui::IBrowserWindows,
                                 public IAssetBrowser,
                                 public automation::IBrowserWindow,
                                 public IFontKeys,
                                 public IBrowserFrame,
                                 public text::IFontCatalogue,
                                 public ui::IDroppedFontStyles
{
public:
    struct Host
    {
        // Where browser windows open (null: none can).
        std::function<QMdiArea*()> mdiArea;
        // The browser preferences (default data sources, page size).
        std::function<const CPreferences*()> preferences;
        // The folder "rgba.bmp" ships in (the program's).
        QString programFolder;
    };

    CBrowserWindowList(QRecursiveMutex& browserLock, Host host);
    ~CBrowserWindowList() override;

    // A new browser window; `restoreNumber` 1.. reopens the saved window
    // of that number. Null when its data sources are invalid.
    CBrowserFrame* OpenBrowser(int32_t restoreNumber = 0);
    // Reopens the windows "save all" stored ("Total Browser"); the number
    // reopened.
    int32_t RestoreBrowsers();
    const std::vector<QPointer<CBrowserFrame>>& Frames() const { return m_frames; }
    int32_t Count() const;
    void ShowAll(bool shown);
    CBrowserFrame* FirstFrame() const;
    CBrowserDoc* FirstDocument() const;

    // ---- ui::IBrowserWindows ----
    std::vector<ui::BrowserWindowState> Browsers() override;
    QMdiSubWindow* FirstBrowserFrame() const override;
    bool RunFrameCommand(uint32_t command) override;
    bool IsFrameCommandChecked(uint32_t command) const override;
    // ---- IAssetBrowser ----
    bool AddFile(const QString& path, const Image& thumbnail) override;
    // ---- automation::IBrowserWindow ----
    void ForgetCachedWindow() override {}
    bool HasDocument() const override;
    QString FontDataSource() const override;
    QString MessageDataSource() const override;
    QString DefaultFontDataSource() const override;
    QString DefaultMessageDataSource() const override;
    bool RunNewBrowserCommand() override;
    void SetFontDataSource(const QString& dataSource) override;
    void SetMessageDataSource(const QString& dataSource) override;
    // ---- IFontKeys ----
    intptr_t ApplyFontKey(const QString& name) override;
    intptr_t GetFontKeyRecord(const QString& name, LogFontA* font, EFFPAR* effects) override;
    // ---- IBrowserFrame ----
    void SyncStylesToCanvas(bool all) override;
    intptr_t ShowMessageFont(const QString& bitmapFontName) override;
    bool ShowMessageStyle(const uint8_t* guid) override;
    // ---- text::IFontCatalogue ----
    bool FindCatalogueFont(const QString& name, bool byHotKey, LogFontA* font, EFFPAR* effects) override;
    // ---- ui::IDroppedFontStyles ----
    bool FontOfDroppedStyle(const assetdb::FontStyleRecord& style, LogFontA* font, EFFPAR* effects) override;

private:
    void Forget(CBrowserFrame* frame);
    void PublishWindowServices();

    QRecursiveMutex& m_browserLock;
    Host m_host;
    std::vector<QPointer<CBrowserFrame>> m_frames;
};

} // namespace orvia::assetbrowser
