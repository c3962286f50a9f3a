#include "app/ExportDialogsSetup.h"

#include "platform/services/ServiceSlot.h"
#include "ui/export/ExportCompressionDialogs.h"

#include <memory>

namespace orvia::app {

namespace {

std::unique_ptr<ui::CExportCompressionDialogs>& ExportDialogsOfProcess()
{
    static std::unique_ptr<ui::CExportCompressionDialogs> dialogs;
    return dialogs;
}

} // namespace

void InstallExportDialogs(QWidget* parent)
{
    auto& dialogs = ExportDialogsOfProcess();
    dialogs = std::make_unique<ui::CExportCompressionDialogs>(parent);
    InstallService<ICompressionDialogs>(dialogs.get());
}

void RemoveExportDialogs()
{
    InstallService<ICompressionDialogs>(nullptr);
    ExportDialogsOfProcess().reset();
}

} // namespace orvia::app
