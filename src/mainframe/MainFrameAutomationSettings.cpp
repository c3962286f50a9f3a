// The main frame's settings that automation clients change: the asset
// folders, named messages, whether saved messages join the browser, the
// frame rate, and the hardware configuration sheet.

#include "mainframe/MainFrame.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "mainframe/ports/FrameBufferStatusView.h"
#include "mainframe/ports/HardwareConfiguration.h"
#include "mainframe/ports/RemoteControl.h"
#include "output/ports/VideoCaptureDialog.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/dispatch/HResult.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

namespace orvia {

bool CMainFrame::SetAssetDirectory(const QString& kind, const QString& folder)
{
    AssetKind assetKind = AssetKind::Messages;
    if (!CPreferences::AssetKindFromName(kind, &assetKind))
        return false;
    m_preferences->SetStoredAssetPath(assetKind, folder);
    // A folder given is the one used: the kind's usage bit is set.
    m_preferences->SetPathUsage(m_preferences->PathUsage() | (1u << static_cast<int>(assetKind)));
    if (assetKind == AssetKind::Messages) {
        if (IRemoteControl* remote = Service<IRemoteControl>())
            remote->ResetSettings(GetMessageDirectory());
    }
    return true;
}

void CMainFrame::SetAlphanumericMessaging(int32_t value)
{
    m_preferences->Set(PrefInt::UseAlphanumericMessages, value);
}

bool CMainFrame::GetFileSaveAddsToBrowser() const
{
    return m_preferences->IsOn(PrefInt::AutoBrowserSave);
}

void CMainFrame::SetFileSaveAddsToBrowser(bool on)
{
    m_preferences->Set(PrefInt::AutoBrowserSave, on ? 1 : 0);
}

float CMainFrame::GetFramesPerSecond() const
{
    return m_canvasStandard.frameRate;
}

void CMainFrame::SetFramesPerSecond(float rate)
{
    if (!(rate > 0.0f))
        return;
    m_preferences->SetFrameRate(rate);
    SetFrameRateValue(rate);
    OnAnnounceFrameRate(rate);
}

int32_t CMainFrame::ConfigureHardware(int32_t options)
{
    CTimelineDoc* document = Document();
    if (!document)
        return E_POINTER;
    if (IFrameBufferManager* manager = document->GetFrameBufferMgr()) {
        for (int32_t number = 0; number < manager->GetCount(); ++number) {
            const auto* buffer = dynamic_cast<const CFrameBuffer*>(manager->GetFrameBuffer(number));
            if (buffer && buffer->IsPlaying()) {
                orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
                    QStringLiteral("Cannot configure hardware during animation playback!"), MB_OK));
                return kErrBusyPlaying;
            }
        }
    }
    IHardwareConfiguration* sheet = Service<IHardwareConfiguration>();
    if (!sheet) {
        CLogger::Instance().Log(3, "Main", "No hardware configuration sheet is installed");
        return E_NOTIMPL;
    }
    const int32_t result = sheet->Run(options);
    // The configuration may have made, dropped or renamed outputs: the
    // message status rows follow the buffers as they are now.
    if (IFrameBufferStatusView* view = Service<IFrameBufferStatusView>())
        view->Fill(document->GetFrameBufferMgr());
    // The video capture tool reads its output's capture settings again.
    if (IVideoCaptureDialog* capture = Service<IVideoCaptureDialog>())
        capture->Refresh();
    return result;
}

} // namespace orvia
