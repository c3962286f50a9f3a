// The root object's members of the boards around the outputs: the hardware
// configuration sheet, commands to the older SD boards, the video-capture
// commands of the renderer board, and new image objects.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/VideoCaptureProxy.h"
#include "automation/appproxies/browser/BrowsersProxy.h"
#include "automation/ports/ImageObjects.h"
#include "automation/ports/OutputChannelHost.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/ports/SdBoardCommands.h"
#include "core/ports/SdBoardController.h"
#include "core/preferences/PreferencesAutomation.h"
#include "platform/services/ServiceSlot.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

constexpr const char* kHardwareLogChannel = "KOVA";
constexpr int32_t kHardwareNoticeLevel = 3;

QString HardwareArgText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

} // namespace

void COrviaObject::ConfigureHw(const Variant& options)
{
    RunMember(this, "COrviaObject::ConfigureHw",
              EntryLine("COrviaObject::ConfigureHw", this,
                        QStringLiteral(",vOptions=\"") + HardwareArgText(options) + QStringLiteral("\"")),
              [] {
                  IRootObjectHost* host = RootObjectHost();
                  int32_t result = S_OK;
                  if (!host || !host->ConfigureHardware(&result))
                      return; // no main window
                  if (Failed(result))
                      CLogger::Instance().Log(kHardwareNoticeLevel, kHardwareLogChannel, "ConfigureHw: the hardware configuration "
                                                                         "did not run (0x%08X)",
                                              static_cast<uint32_t>(result));
              });
}

bool COrviaObject::ExecuteLECommand(const QByteArray& command, int32_t board)
{
    return RunMember(this, "COrviaObject::ExecuteLECommand",
                     EntryLine("COrviaObject::ExecuteLECommand", this,
                               QStringLiteral(",zCommand=\"") + QString::fromLocal8Bit(command)
                                   + QString::asprintf("\",iBoard=%d", board)),
                     [&] {
                         IRootObjectHost* root = RootObjectHost();
                         IOutputChannelHost* outputs = OutputChannelHost();
                         if (!root || !root->MainWindowPreferences() || !outputs
                             || outputs->HighestFrameBufferNumber() < 0)
                             return false; // no main window or no frame-buffer manager
                         ISdBoardCommands* boards = SdBoardCommands();
                         return boards && boards->SendBoardCommand(board, command);
                     });
}

CDispatchObject* COrviaObject::VideoCapture()
{
    return RunMember(this, "COrviaObject::VideoCapture", EntryLine("COrviaObject::VideoCapture", this),
                     []() -> CDispatchObject* { return new CVideoCaptureProxy(Service<ISdBoardController>()); });
}

CDispatchObject* COrviaObject::Preferences()
{
    return RunMember(this, "COrviaObject::Preferences", EntryLine("COrviaObject::Preferences", this),
                     []() -> CDispatchObject* { return new CPreferencesAutomation(); });
}

CDispatchObject* COrviaObject::Image()
{
    return RunMember(this, "COrviaObject::Image", EntryLine("COrviaObject::Image", this), []() -> CDispatchObject* {
        IImageObjects* images = ImageObjects();
        if (!images) {
            CLogger::Instance().Log(kHardwareNoticeLevel, kHardwareLogChannel, "Image: no image objects can be made");
            return nullptr;
        }
        return images->NewImageObject();
    });
}

CDispatchObject* COrviaObject::Browsers()
{
    return RunMember(this, "COrviaObject::Browsers", EntryLine("COrviaObject::Browsers", this),
                     []() -> CDispatchObject* { return new CBrowsersProxy(); });
}

} // namespace orvia::automation
