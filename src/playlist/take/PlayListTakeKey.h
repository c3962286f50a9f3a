#pragma once

// CPlayListTakeKey: the playlist's take key. While a playlist panel
// exists, an application-wide key filter turns a press of its take key
// (a set-1 scan code, F5 = 63 by default, with exactly the Ctrl, Alt and
// Shift states the settings give) into the panel's take and swallows it;
// repeats, modifier keys alone and every other key pass on. A key typed
// into the configuration dialog's key field is that dialog's.

#include <QObject>
#include <QPointer>

#include <cstdint>

class QKeyEvent;

namespace orvia::playlist {

class CPlayListDialog;

class CPlayListTakeKey : public QObject
{
public:
    explicit CPlayListTakeKey(CPlayListDialog& panel);
    ~CPlayListTakeKey() override;

    // Whether the press is the panel's take key.
    static bool IsTakePress(const CPlayListDialog& panel, const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPlayListDialog& m_panel;
};

} // namespace orvia::playlist
