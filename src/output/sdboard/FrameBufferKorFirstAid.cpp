// CFrameBufferKor: the board's first aid, asked through the text entry
// dialog: "break" stops the board's transfer, "reboot" asks the main frame
// to close and boot the board again, "newfbo" makes the render context
// again. Other texts do nothing.

#include "output/sdboard/FrameBufferKor.h"

#include "output/ports/OutputMainWindow.h"
#include "output/sdboard/BlixInterface.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/StringEntryDialog.h"

namespace orvia {

namespace {

constexpr int32_t kFirstAidTextLength = 64;

} // namespace

bool CFrameBufferKor::AdvancedSettings(void*)
{
    IStringEntryDialog* dialog = Service<IStringEntryDialog>();
    QString text;
    if (!dialog || !dialog->Ask(QStringLiteral("BLIX Board First Aid Kit"), kFirstAidTextLength, &text))
        return false;
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("break")) {
        if (m_interface)
            m_interface->Break();
    } else if (word == QLatin1String("reboot")) {
        if (IOutputMainWindow* window = Service<IOutputMainWindow>())
            window->SendOutputMessage(GetNumber(), msg::UWM_SD_BOARD_REBOOT, GetNumber(), nullptr, QString());
    } else if (word == QLatin1String("newfbo")) {
        DeletePBuffer();
        CLogger::Instance().Log(1, "FB", "FB%d: render context made again for standard %d (%s)", GetNumber(),
                                m_standardNumber, SizePBufferContext(m_standardNumber) ? "made" : "failed");
    }
    return true;
}

} // namespace orvia
