// CMainFrame: user profiles and saving all settings. A profile is a copy of
// the whole product key in a file: a .reg text export, or (".orp") a
// registry hive. Loading one replaces the key in one write and makes each
// owner read its settings again, without a restart; this machine's board
// setups and renderer hardware settings ("ZarnLE Config") stay as they were.
// A profile carries the colour palettes too: written before a store, read
// again (and shown by the font bar) after a load.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "gl/WGLWnd.h"
#include "mainframe/ports/OutputControl.h"
#include "mainframe/ports/ProfileWindow.h"
#include "mainframe/ports/RendererConfiguration.h"
#include "mainframe/ports/WindowLayoutRestore.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/OutputStartupServices.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "remote/RemoteSettings.h"
#include "remote/VLPortManager.h"
#include "text/engine2d/effectparams/PaletteRegistry.h"

#include <QFileInfo>

#include <sys/utsname.h>

namespace orvia {

namespace {

const char* const kProfileChannel = "Main";
// Kept from this machine across a load: the eight board setup records and
// their extended blocks, and the renderer hardware's own settings.
const QStringList kProfileKeptKeys = {QStringLiteral("ZarnLE Config")};
const QString kProfileManipulator = QStringLiteral("Manipulator");
const QString kProfileCoordinateSpace = QStringLiteral("Coordinate Space");
constexpr int32_t kProfileLoadedEvent = 10;

QByteArray ProfilePathText(const QString& path)
{
    return path.toLocal8Bit();
}

void ProfileMessage(const QString& text)
{
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK | MB_ICONEXCLAMATION));
}

// "Linux 6.1.0-18-amd64 #1 SMP ... x86_64": what the machine runs.
QString ProfileSystemText()
{
    struct utsname name {};
    if (::uname(&name) != 0)
        return QStringLiteral("Linux");
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromLocal8Bit(name.sysname), QString::fromLocal8Bit(name.release),
             QString::fromLocal8Bit(name.version), QString::fromLocal8Bit(name.machine));
}

// The build number is the version's last part ("2.4.0.117": 117).
QString ProfileBuildText()
{
    const QString version = QStringLiteral(ORVIA_VERSION_STRING);
    return version.section(u'.', -1);
}

} // namespace

bool CMainFrame::IsHiveProfile(const QString& path)
{
    return path.endsWith(QStringLiteral(".orp"), Qt::CaseInsensitive);
}

bool CMainFrame::LoadUserProfile(const QString& path, IProfileWindow* window)
{
    CLogger& log = CLogger::Instance();
    log.Log(1, kProfileChannel, "Loading user profile \"%s\"", ProfilePathText(path).constData());
    if (!QFileInfo(path).isFile()) {
        log.Log(7, kProfileChannel, "User profile \"%s\" not found", ProfilePathText(path).constData());
        return false;
    }
    std::string error;
    const bool restored = IsHiveProfile(path) ? m_store.RestoreHive(path.toStdString(), &error, kProfileKeptKeys)
                                              : m_store.RestoreReg(path.toStdString(), &error, kProfileKeptKeys);
    if (!restored) {
        log.Log(7, kProfileChannel, "User profile \"%s\" not restored: %s", ProfilePathText(path).constData(),
                error.c_str());
        ProfileMessage(QStringLiteral("Configuration could not be restored"));
        return false;
    }
    ReloadProfileSettings(window);
    // The windows take the profile's layout last, once every setting is read.
    if (IWindowLayoutRestore* layout = Service<IWindowLayoutRestore>())
        layout->RestoreWindowLayout();
    log.Log(1, kProfileChannel, "Loaded user profile \"%s\"", ProfilePathText(path).constData());
    return true;
}

void CMainFrame::ReloadProfileSettings(IProfileWindow* window)
{
    SerializePreferences(true);
    ApplyProcessWidePreferences(*m_preferences);
    m_coordinateSpace = m_store.GetProfileInt(kProfileManipulator, kProfileCoordinateSpace, 0);
    LoadSaveSafeTitle(true);
    // The colour palettes before the windows: the font bar shows them anew.
    CPaletteRegistry(m_store).ProcessAllPalettes(*m_palettes, true);
    if (window)
        window->ReloadWindowsFromProfile();
    ReloadProfilePorts();
    CTimelineDoc* document = Document();
    IFrameBufferManager* buffers = document ? document->GetFrameBufferMgr() : nullptr;
    if (auto* manager = dynamic_cast<CFrameBufferMgr*>(buffers)) {
        manager->ReadBoardConfigs();
        COutputStartupServices(*manager).LoadDefaultCutEffects(true, -1);
    }
    // The renderer boards take the profile's ports, GPIs and time-code mode.
    if (IRendererConfiguration* renderer = Service<IRendererConfiguration>())
        renderer->ReloadConfiguration();
    FireEventEx(kProfileLoadedEvent, buffers ? buffers->GetCurrentNumber() : 0);
}

// The remote ports take the profile's settings; the connections restart
// only when the serial port, the recall keys or the telnet options changed.
void CMainFrame::ReloadProfilePorts()
{
    auto* manager = dynamic_cast<CVLPortManager*>(Service<IRemoteControlLink>());
    if (!manager)
        return;
    const RemoteSettings ports = RemoteSettings::Read(m_store);
    const RemoteSettings& portsBefore = manager->Settings();
    const bool same = ports.serialPort == portsBefore.serialPort && ports.recallKeys == portsBefore.recallKeys &&
                      ports.synchronousTelnet == portsBefore.synchronousTelnet && ports.telnet == portsBefore.telnet;
    CLogger::Instance().Log(1, kProfileChannel, same ? "Remote ports unchanged by the profile"
                                                     : "Remote ports restarted for the profile");
    if (!manager->Apply(ports)) {
        PromptRequest request = PromptRequest::FromType(QString::fromStdString(manager->Label()),
                                                        MB_OK | MB_ICONEXCLAMATION);
        request.caption = QStringLiteral("Cannot initialize port!");
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
    }
}

bool CMainFrame::OnStoreConfig(const QString& path, IProfileWindow* window)
{
    SaveSettings(window);
    if (window)
        window->SaveWindowsForProfile();
    // The seven colour palettes as they are now (the font bar writes them
    // only when it goes).
    CPaletteRegistry(m_store).ProcessAllPalettes(*m_palettes, false);
    SaveOutputWindowPlaces();
    if (IRendererConfiguration* renderer = Service<IRendererConfiguration>())
        renderer->StoreConfiguration();
    std::string error;
    const bool written = IsHiveProfile(path) ? m_store.ExportHive(path.toStdString(), &error)
                                             : m_store.ExportKey(QString(), path.toStdString(), &error);
    CLogger::Instance().Log(written ? 1 : 7, kProfileChannel, written ? "Stored user profile \"%s\"%s"
                                                                      : "User profile \"%s\" not stored: %s",
                            ProfilePathText(path).constData(), error.c_str());
    return written;
}

void CMainFrame::SaveOutputWindowPlaces()
{
    if (CTimelineDoc* document = Document(); document && document->GetFrameBufferMgr())
        Output().SaveFrameBufferViews();
}

void CMainFrame::SaveSettings(IProfileWindow* window)
{
    m_store.SetString(QString(), QStringLiteral("Version"), QStringLiteral(ORVIA_VERSION_STRING));
    m_store.SetString(QString(), QStringLiteral("Build"), ProfileBuildText());
    m_store.SetString(QString(), QStringLiteral("System"), ProfileSystemText());
    m_store.SetString(QString(), QStringLiteral("VGA"), QString::fromStdString(CWGLWnd::GetDriverInfo().renderer));
    SerializePreferences(false);
    if (window)
        window->SaveLayoutsForSettings();
    m_store.WriteProfileInt(kProfileManipulator, kProfileCoordinateSpace, m_coordinateSpace);
}

} // namespace orvia
