// The GPU output's advanced settings: the display maker's own panel, run
// from a setting as an argument list (never through a shell), else our
// display modes dialog.

#include "output/gpu/FrameBufferGpu.h"

#include "output/displays/Display.h"
#include "output/ports/DisplayModesDialog.h"
#include "platform/ipc/Process.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace orvia {

namespace {

constexpr uint32_t kPanelPollMs = 50;

struct VendorPanel
{
    const char* vendor;
    const char* setting;
    const char* defaultCommand;
};

// The makers whose panels are known, in the order they are compared.
constexpr VendorPanel kVendorPanels[] = {
    {"NVIDIA", CFrameBufferGpu::kNvidiaPanelValue, "nvidia-settings"},
    {"ATI", CFrameBufferGpu::kAmdPanelValue, ""},
    {"AMD", CFrameBufferGpu::kAmdPanelValue, ""},
};

} // namespace

QString CFrameBufferGpu::PanelCommand(const std::string& vendor)
{
    const QString maker = QString::fromStdString(vendor);
    for (const VendorPanel& panel : kVendorPanels) {
        if (maker.compare(QLatin1String(panel.vendor), Qt::CaseInsensitive) != 0)
            continue;
        return orvia::ServiceOrDefault<CRegistryStore>()
            .GetProfileString(QLatin1String(kSettingsSection), QLatin1String(panel.setting),
                              QLatin1String(panel.defaultCommand))
            .trimmed();
    }
    return QString();
}

bool CFrameBufferGpu::RunPanel(const QString& command)
{
    const QStringList argv = QProcess::splitCommand(command);
    if (argv.isEmpty())
        return false;
    QString program = argv.front();
    if (!QDir::isAbsolutePath(program))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) {
        CLogger::Instance().Log(3, "FB", "Display panel %s not found", qPrintable(argv.front()));
        return false;
    }
    std::vector<std::string> args;
    for (qsizetype i = 1; i < argv.size(); ++i)
        args.push_back(argv[i].toStdString());
    std::string error;
    const pid_t pid = SpawnProcess(program.toStdString(), args, {}, &error);
    if (pid < 0) {
        CLogger::Instance().Log(3, "FB", "Display panel %s did not start: %s", qPrintable(program), error.c_str());
        return false;
    }
    CLogger::Instance().Log(1, "FB", "Display panel %s started", qPrintable(program));
    // The operator works in the panel; this thread keeps its messages flowing.
    WaitPumping([pid] { return WaitProcess(pid, 0) != IpcStatus::TimedOut; }, kInfinite, kPanelPollMs);
    return true;
}

bool CFrameBufferGpu::AdvancedSettings(void* parent)
{
    Output::Display* display = GetDisplay();
    if (!display)
        return false;
    const QString command = PanelCommand(display->GetVendorName());
    if (!command.isEmpty() && RunPanel(command))
        return true;
    IDisplayModesDialog* dialog = Service<IDisplayModesDialog>();
    return dialog && dialog->Run(*display, parent);
}

} // namespace orvia
