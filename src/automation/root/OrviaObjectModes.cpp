// The root object's members for a controlling client: it registers its
// window or process so that the program closes when it goes, switches the
// program into its advanced mode (optionally with a picture of the
// client's screen behind the canvas), and brings the program forward.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/CustomFrames.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/BackPicture.h"
#include "gl/Rounding.h"
#include "platform/log/Logger.h"

#include <sys/stat.h>
#include <unistd.h>

namespace orvia::automation {

namespace {

// Basic mode: a canvas wider than this takes the wide layout; a pixel
// aspect is kept to this many decimal places.
constexpr int32_t kWideCanvasWidth = 1000;
constexpr int kAspectDecimals = 4;

void ModesLog(int32_t level, const QString& text)
{
    CLogger& logger = CLogger::Instance();
    if (logger.IsEnabled())
        logger.Log(level, "Plugin", "%s", text.toUtf8().constData());
}

} // namespace

bool ProcessBelongsToThisUser(int32_t pid)
{
    if (pid <= 0)
        return false;
    struct stat info{};
    const std::string path = "/proc/" + std::to_string(pid);
    return ::stat(path.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

bool COrviaObject::GetAdvancedMode()
{
    return RunMember(this, "COrviaObject::GetAdvancedMode", EntryLine("COrviaObject::GetAdvancedMode", this), [] {
        const IRootObjectHost* host = RootObjectHost();
        return host && host->IsAdvancedMode();
    });
}

void COrviaObject::SetAdvancedMode(bool on)
{
    RunMember(this, "COrviaObject::AdvancedMode",
              EntryLine("COrviaObject::AdvancedMode", this, QString::asprintf(",advancedMode=%u", on ? 1u : 0u)), [&] {
                  // Setting it off does not end advanced mode: the user ends it.
                  if (!on)
                      return;
                  ModesLog(1, QStringLiteral("Advanced Mode invoked by %1").arg(m_context));
                  if (IRootObjectHost* host = RootObjectHost())
                      host->SwitchToAdvancedMode();
              });
}

bool COrviaObject::GetAdvancedModeSave()
{
    return RunMember(this, "COrviaObject::GetAdvancedModeSave", EntryLine("COrviaObject::GetAdvancedModeSave", this),
                     [] {
                         const IRootObjectHost* host = RootObjectHost();
                         return host && host->AdvancedModeSaveChosen();
                     });
}

void COrviaObject::RunAdvancedMode(const QString& backFile)
{
    RunMember(this, "COrviaObject::RunAdvancedMode",
              EntryLine("COrviaObject::RunAdvancedMode", this, QStringLiteral(",pTempBackFile=\"") + backFile + QStringLiteral("\"")),
              [&] {
                  ModesLog(1, QStringLiteral("Advanced Mode invoked by %1").arg(m_context));
                  IRootObjectHost* host = RootObjectHost();
                  if (!host)
                      return;
                  host->SwitchToAdvancedMode();
                  // A file that is missing, unreadable or of the wrong size
                  // leaves no picture; the switch and the redraw happen anyway.
                  BackPicture picture;
                  if (ReadBackPicture(backFile, &picture))
                      host->ShowBackPicture(backFile, picture);
                  host->RedrawActiveCanvas();
              });
}

void COrviaObject::SetClientHWND(int32_t window)
{
    RunMember(this, "COrviaObject::SetClientHWND",
              EntryLine("COrviaObject::SetClientHWND", this, QString::asprintf(",hWnd=%d", window)), [&] {
                  if (IRootObjectHost* host = RootObjectHost())
                      host->WatchClientWindow(static_cast<uint32_t>(window));
              });
}

bool COrviaObject::ClientProcess(int32_t pid)
{
    return RunMember(this, "COrviaObject::SetClientProcess",
                     EntryLine("COrviaObject::SetClientProcess", this, QString::asprintf(",pid=%d", pid)), [&] {
                         // Only a process of this user may be watched: a client
                         // may not tie the program's life to another user's.
                         if (!ProcessBelongsToThisUser(pid)) {
                             ModesLog(7, QStringLiteral("AutomatedClientProcess refused pid %1: not a process of this user")
                                             .arg(pid));
                             return false;
                         }
                         IRootObjectHost* host = RootObjectHost();
                         return host && host->WatchClientProcess(pid);
                     });
}

void COrviaObject::SetForeground()
{
    RunMember(this, "COrviaObject::SetForeground", EntryLine("COrviaObject::SetForeground", this), [] {
        if (IRootObjectHost* host = RootObjectHost())
            host->BringToFront();
    });
}

bool COrviaObject::ActivateFrame(const QString& caption)
{
    return RunMember(this, "COrviaObject::ActivateFrame",
                     EntryLine("COrviaObject::ActivateFrame", this, QStringLiteral(",tzCaption=\"") + caption + QStringLiteral("\"")),
                     [&] {
                         IRootObjectHost* host = RootObjectHost();
                         return host && host->ActivateFrameByCaption(caption);
                     });
}

int32_t COrviaObject::MDIFrame(const CustomFrameRequest& asked)
{
    return RunMember(this, "COrviaObject::MDIFrame",
                     EntryLine("COrviaObject::MDIFrame", this,
                               QStringLiteral(",caption=\"") + asked.caption + QStringLiteral("\",ProgID=\"") + asked.progId
                                   + QStringLiteral("\"")),
                     [&] {
                         ICustomFrames* frames = CustomFrames();
                         if (!frames)
                             return 0;
                         // An open frame of that caption is activated; the sizes
                         // given are then not used.
                         if (const int32_t open = frames->ActivateFrame(asked.caption))
                             return open;
                         CustomFrameRequest request = asked;
                         request.context = FrameOwner();
                         return frames->OpenFrame(request);
                     });
}

QString COrviaObject::FrameOwner() const
{
    // A frame's control belongs to whoever opened it: a client of the
    // automation server by its bus connection (which no other client can
    // take), every other caller by its context text.
    return m_busClient.isEmpty() ? m_context : m_busClient;
}

CDispatchObject* COrviaObject::MDIFrameControl(int32_t window)
{
    return RunMember(this, "COrviaObject::MDIFrameControl",
                     EntryLine("COrviaObject::MDIFrameControl", this, QString::asprintf(",iHWND=%d", window)),
                     [&]() -> CDispatchObject* {
                         ICustomFrames* frames = CustomFrames();
                         return frames ? frames->FrameControl(window, FrameOwner()) : nullptr;
                     });
}

void COrviaObject::BasicModeSize(int32_t width, int32_t height, int32_t formatWidth, int32_t formatHeight,
                                 const Variant& pixelAspect)
{
    RunMember(this, "COrviaObject::BasicModeSize",
              EntryLine("COrviaObject::BasicModeSize", this, QString::asprintf(",width=%d,height=%d", width, height)),
              [&] {
                  ModesLog(1, QStringLiteral("BasicModeSize set to (%1 x %2) by %3").arg(width).arg(height).arg(m_context));
                  IRootObjectHost* host = RootObjectHost();
                  // Everything here acts on the active canvas view.
                  if (!host || !host->HasActiveCanvasView())
                      return;
                  const bool editingSystem = host->IsEditingSystemMode();
                  if (!editingSystem && (pixelAspect.Type() == VT_R8 || pixelAspect.Type() == VT_R4))
                      host->ApplyCanvasFormat(formatWidth, formatHeight, RoundToDecimals(pixelAspect.Real(), kAspectDecimals));
                  host->UpdateActiveCanvasWindow();
                  int32_t flags = host->BasicModeFlags();
                  if (flags > 0 && width > kWideCanvasWidth) {
                      flags = (flags | BasicModeFlag::kWideCanvas) & ~BasicModeFlag::kStandardLayout;
                      host->SetBasicModeFlags(flags);
                      host->RebuildDefaultTextStyle(width);
                  }
                  if (flags & BasicModeFlag::kFrameAroundCanvas)
                      host->SetBasicModeCanvasSize(width, height);
                  else
                      host->SizeCanvasFrameToClient(width, height);
                  host->SetBasicModeClientSize(width, height);
                  if (editingSystem)
                      host->ResizeCanvasFrameBufferTargets(width, height);
              });
}

} // namespace orvia::automation
