#pragma once

// CClipPanelTemplate: the clip control panel's document type (".ccf",
// "ClipFile.Document"): each panel is a CClipFileDoc with its CClipFileView
// in a child frame of the main window (196 x 570, placed by the "Clip
// File" layout, else at the main window's right edge). Window > "&Clip
// Control Panel" opens a new panel; File > Open of a ".ccf" opens one with
// that file read. "OK" on a panel closes them all.
//
// It answers the main window for the panels' frame (ui::IClipFileWindows)
// and the frame-buffer manager for the clip devices (IOutputClipDevices):
// a panel on a device with several channels follows the frame buffer made
// current. User-interface thread only.

#include "output/ports/OutputClipDevices.h"
#include "ui/clipdevices/clippanel/ClipPanelShared.h"
#include "ui/ports/ClipFileWindows.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CClipFileDoc;
class CClipFileView;
class CMainFrameWnd;
class QMdiArea;

namespace orvia::devices {
class CClipDevicePlays;
class CDeviceRegistry;
} // namespace orvia::devices

class CClipPanelTemplate : public orvia::ui::IClipFileWindows, public orvia::IOutputClipDevices
{
public:
    CClipPanelTemplate(orvia::devices::CDeviceRegistry* devices, orvia::devices::CClipDevicePlays* plays);
    ~CClipPanelTemplate() override;
    CClipPanelTemplate(const CClipPanelTemplate&) = delete;
    CClipPanelTemplate& operator=(const CClipPanelTemplate&) = delete;

    void SetMainWindow(CMainFrameWnd* window);

    // A new panel; null without a main window.
    CClipFileView* OpenPanel();
    // A panel with the clip control file read; null when it cannot be read
    // (said in a message) or there is no main window.
    CClipFileView* OpenFile(const QString& path);
    // Closes every panel.
    void CloseAll();
    std::vector<CClipFileView*> Panels() const;
    CClipFileView* FirstPanel() const;

    // The first panel's clip into a clip control file (the record dialog's
    // clip target); false without a panel or when nothing was written.
    bool RecordClipFile(const QString& path);

    // ---- ui::IClipFileWindows ----
    QMdiSubWindow* ClipFileFrame() override;
    void RepositionPanels() override;
    // ---- IOutputClipDevices ----
    void SetCurrentFrameBuffer(int32_t number) override;
    bool IsDeviceReady(int32_t port) override;

private:
    struct Panel;
    CClipFileView* MakePanel(const QString& path);
    QMdiArea* FrameArea() const;

    orvia::devices::CDeviceRegistry* m_devices;
    orvia::devices::CClipDevicePlays* m_plays;
    CMainFrameWnd* m_mainWindow = nullptr;
    QPointer<QObject> m_mainWindowAlive;
    std::vector<std::unique_ptr<Panel>> m_panels;
    ClipPanelShared m_shared;
    QObject m_frameWatch;
};
