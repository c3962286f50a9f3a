// Services of the application object that other parts call: the process-heap
// report for memory diagnosis, the touch screens' lift-off setting and the
// metadata browser library.

#include "app/OrviaApp.h"

#include "app/ProcessHeapReport.h"
#include "platform/log/Logger.h"
#include "platform/paths/PathService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/TouchRouter.h"

#include <ctime>

namespace {

// The local time as the report's header gives it ("%c").
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%c", &local);
    return text;
}

} // namespace

std::string COrviaApp::ReportProcessHeaps()
{
    std::string error;
    std::string folder = orvia::PathService::Instance().RuntimeFolder(&error);
    if (folder.empty()) {
        CLogger::Instance().Log(7, "Main", "No runtime folder for the heap report (%s); using the program folder",
                                error.c_str());
        folder = m_programFolder.empty() ? orvia::PathService::Instance().ProgramFolder() : m_programFolder;
    }
    const int32_t counter = m_heapReportCount++;
    return orvia::WriteProcessHeapReport(folder, counter, orvia::ProcessHeaps(), LocalTimeText());
}

void COrviaApp::SetTouchLiftoff(bool on)
{
    if (m_touch)
        m_touch->SetActOnLiftoff(on);
    CRegistryStore& store = CRegistryStore::Instance();
    store.WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnLiftoff"), on ? 1 : 0);
    store.WriteProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnTouchdown"), on ? 0 : 1);
}

void COrviaApp::LoadMetadataBrowser()
{
    const std::string folder =
        m_programFolder.empty() ? orvia::PathService::Instance().ProgramFolder() : m_programFolder;
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    m_metadata.Load(path + orvia::CMetadataLibrary::kFileName);
}
