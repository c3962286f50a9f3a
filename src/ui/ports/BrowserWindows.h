#pragma once

// IBrowserWindows: the asset-browser documents as "save all" stores them:
// each browser's frame under "Browser %2d", with the document's data-source
// names and the frame's asset type, view type, asset size and bar state in
// the same key, and the count under "Total Browser".
//
// A service of the asset-browser subsystem; without it
// there are no browsers: no browser layout is stored ("Total Browser" is 0).
//
// Implemented by: src/assetbrowser/frame/BrowserWindowList.h, installed at start-up

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QMdiSubWindow;

namespace orvia::ui {

struct BrowserWindowState
{
    // The browser frame of the document's first view.
    QMdiSubWindow* frame = nullptr;
    QString fontDsn;
    QString messageDsn;
    QString bitmapDsn;
    uint32_t assetType = 0;
    uint32_t viewType = 0;
    uint32_t assetSize = 0;
    // The frame's bar state.
    QByteArray barState;
};

class IBrowserWindows
{
public:
    virtual ~IBrowserWindows() = default;
    // One entry per browser document whose first view sits in a browser
    // frame, in the documents' order (others take no number).
    virtual std::vector<BrowserWindowState> Browsers() = 0;
    // The main window's commands of the browser window's bars
    // (ID_VIEW_BROWSER_COMMANDS_BAR, ..._ASSETS_BAR, ..._PAGES_BAR) go to
    // the first browser window: that window (null when none is open), the
    // command run there (the bar shown or hidden; false when not run) and
    // whether the bar shows.
    virtual QMdiSubWindow* FirstBrowserFrame() const { return nullptr; }
    virtual bool RunFrameCommand(uint32_t /*command*/) { return false; }
    virtual bool IsFrameCommandChecked(uint32_t /*command*/) const { return false; }
};

} // namespace orvia::ui
