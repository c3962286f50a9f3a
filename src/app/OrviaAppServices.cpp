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
#include <filesystem>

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
    // A report is made afresh, never written over an earlier one (of this
    // or another run): the next number that is free.
    constexpr int32_t kMostHeapReports = 10000;
    int32_t counter = m_heapReportCount++;
    while (counter < kMostHeapReports
           && std::filesystem::symlink_status(folder + "/PROCESS_HEAP_LOG" + std::to_string(counter) + ".txt").type()
                  != std::filesystem::file_type::not_found)
        counter = m_heapReportCount++;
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
