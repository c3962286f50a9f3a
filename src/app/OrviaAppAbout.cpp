// COrviaApp's About box (Help > About, ID_APP_ABOUT): the title and
// version, the notices of the libraries in use, and the lists of plug-ins,
// licence files and frame buffers it offers.

#include "app/OrviaApp.h"

#include "automation/ports/PluginList.h"
#include "document/TimelineDoc.h"
#include "media/decoders/grabbers/FfmpegStartup.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputInformation.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptService.h"
#include "plugins/host/PluginHost.h"
#include "ui/AboutDlg.h"
#include "ui/MainFrameWnd.h"

namespace {

// The kinds of the frame buffers 1 to one past the last, each with its
// about box (its name and board).
std::vector<orvia::ui::AboutSources::FrameBuffer> AboutFrameBuffers(CTimelineDoc* document)
{
    std::vector<orvia::ui::AboutSources::FrameBuffer> buffers;
    orvia::IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return buffers;
    const int32_t last = manager->GetCount() - 1;
    for (int32_t number = 1; number <= last + 1; ++number) {
        auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (!buffer) {
            buffers.push_back({});
            continue;
        }
        const QString kind = buffer->GetBoardType();
        const QString text = QStringLiteral("%1\nBoard: %2").arg(buffer->GetName(), kind);
        // An output with an information box of its own (a device library's) shows it.
        auto* information = dynamic_cast<orvia::IOutputInformation*>(buffer);
        buffers.push_back({kind, [text, information] {
                               if (information && information->ShowInformation())
                                   return;
                               orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
                                   orvia::PromptRequest::FromType(text, orvia::MB_OK | orvia::MB_ICONINFORMATION));
                           }});
    }
    return buffers;
}

} // namespace

orvia::ui::AboutSources COrviaApp::AboutBoxSources() const
{
    orvia::ui::AboutSources sources;
    sources.title = QStringLiteral("Orvia") + (m_automated ? QStringLiteral(" Server") : QString());
    QString version;
    QString comments;
    GetVersionString(&version, &comments);
    sources.version = version + QStringLiteral(" (") + comments + QStringLiteral(")");
    sources.programFolder = QString::fromStdString(ProgramFolder());
    if (sources.programFolder.endsWith(QLatin1Char('/')))
        sources.programFolder.chop(1);
    // The licence FFmpeg names for itself: the one of the libraries loaded.
    if (orvia::IsFFmpegAvailable()) {
        sources.notices.push_back(QStringLiteral("Uses libraries from the FFmpeg project under the %1")
                                      .arg(QString::fromStdString(orvia::FFmpegLicence())));
    }
    sources.notices.push_back(QStringLiteral("Uses ImageMagick libraries under the ImageMagick License"));
    orvia::plugins::CPluginHost* host = m_pluginHost.get();
    sources.plugins = [host] {
        std::vector<orvia::ui::AboutSources::Plugin> plugins;
        if (!host)
            return plugins;
        for (size_t i = 0; i < host->Count(); ++i) {
            orvia::automation::IAutomationPlugin* plugin = host->At(i);
            if (!plugin)
                continue;
            plugins.push_back({plugin->Title(), plugin->Vendor(), [plugin] {
                                   plugin->Execute(QStringLiteral("AboutBox"), orvia::Variant());
                               }});
        }
        return plugins;
    };
    sources.frameBuffers = [this] { return AboutFrameBuffers(GetTimelineDoc()); };
    return sources;
}

void COrviaApp::OnAppAbout()
{
    orvia::ui::CAboutDlg about(AboutBoxSources(), m_mainFrame.get());
    about.exec();
}
