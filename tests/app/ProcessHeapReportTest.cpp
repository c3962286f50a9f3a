// The process-heap report: the allocator's heaps read from its statistics,
// the report's text and name, a link planted under the name is not followed,
// and the application's report into the user's runtime folder with the
// next number each time; the resource-count report of the open handles, also
// as a script's MemoryDiagnostic 1 asks for it; the touch lift-off setting the application stores;
// the metadata browser bridge without its library.

#include "app/ProcessHandleReport.h"
#include "app/ProcessHeapReport.h"

#include "app/OrviaApp.h"
#include "automation/root/OrviaObject.h"
#include "platform/registry/RegistryStore.h"

#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kStatistics = R"(<malloc version="1">
<heap nr="0">
<sizes>
  <size from="17" to="32" total="64" count="2"/>
</sizes>
<total type="fast" count="2" size="64"/>
<total type="rest" count="1" size="936"/>
<system type="current" size="10000"/>
<system type="max" size="12000"/>
<aspace type="total" size="10000"/>
<aspace type="mprotect" size="10000"/>
</heap>
<heap nr="1">
<sizes>
</sizes>
<total type="fast" count="0" size="0"/>
<total type="rest" count="0" size="0"/>
<system type="current" size="4000"/>
<system type="max" size="4000"/>
<aspace type="total" size="65536"/>
<aspace type="mprotect" size="4096"/>
</heap>
<total type="fast" count="2" size="64"/>
<total type="mmap" count="0" size="0"/>
<system type="current" size="14000"/>
</malloc>
)";

TEST(ProcessHeapReport, HeapsAreReadFromTheAllocatorsStatistics)
{
    const std::vector<orvia::HeapUsage> heaps = orvia::ParseAllocatorHeaps(kStatistics);
    ASSERT_EQ(heaps.size(), 2u);
    EXPECT_EQ(heaps[0].number, 0);
    EXPECT_EQ(heaps[0].committed, 9000) << "system bytes less the free ones";
    EXPECT_EQ(heaps[0].uncommitted, 1000);
    EXPECT_EQ(heaps[0].reserved, 10000);
    EXPECT_EQ(heaps[0].uncommittedRange, 0);
    EXPECT_EQ(heaps[1].number, 1);
    EXPECT_EQ(heaps[1].committed, 4000);
    EXPECT_EQ(heaps[1].reserved, 65536);
    EXPECT_EQ(heaps[1].uncommittedRange, 65536 - 4096);
    for (const char* text : {"", "<malloc>", "<heap nr=\"3\"><total type=\"rest\" size=\"1\"/>", "garbage</heap>"})
        EXPECT_TRUE(orvia::ParseAllocatorHeaps(text).empty()) << text;
    EXPECT_FALSE(orvia::ProcessHeaps().empty()) << "this process has its main heap";
}

TEST(ProcessHeapReport, TheReportListsEachHeapAndTheTotals)
{
    orvia::test::TempDir dir;
    const std::string name =
        orvia::WriteProcessHeapReport(dir.path(), 7, orvia::ParseAllocatorHeaps(kStatistics), "Fri Dec 18 2026");
    EXPECT_EQ(name, dir.path() + "/PROCESS_HEAP_LOG7.txt");
    EXPECT_EQ(orvia::test::readFile(name), "Heap Walk Report generated Fri Dec 18 2026; 2 heaps to be examined\n\n"
                                           "Walking heap 0\n"
                                           "Committed: 9000\nUncommitted: 1000\nReserved: 10000\nUncommittedRange: 0\n\n"
                                           "Walking heap 0x1\n"
                                           "Committed: 4000\nUncommitted: 0\nReserved: 65536\nUncommittedRange: 61440\n\n"
                                           "Totals\n"
                                           "Committed: 13000\nUncommitted: 1000\nReserved: 75536\nUncommittedRange: 61440\n");
}

TEST(ProcessHeapReport, ALinkUnderTheReportsNameIsNotFollowed)
{
    orvia::test::TempDir dir;
    const std::string target = dir.file("elsewhere.txt");
    orvia::test::writeFile(target, "keep me");
    ASSERT_EQ(::symlink(target.c_str(), dir.file("PROCESS_HEAP_LOG0.txt").c_str()), 0);
    const std::string name = orvia::WriteProcessHeapReport(dir.path(), 0, {}, "now");
    EXPECT_EQ(name, dir.file("PROCESS_HEAP_LOG0.txt")) << "the name tried is still answered";
    EXPECT_EQ(orvia::test::readFile(target), "keep me");
}

TEST(ProcessHandleReport, CountsTheOpenHandlesAndFollowsNoLink)
{
    orvia::test::TempDir dir;
    const int32_t before = orvia::OpenDescriptorCount();
    ASSERT_GT(before, 0);
    const int extra = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(extra, 0);
    EXPECT_EQ(orvia::OpenDescriptorCount(), before + 1);
    ::close(extra);
    EXPECT_EQ(orvia::test::readFile(orvia::WriteProcessHandleReport(dir.path(), 4, 12)),
              "Counting GUI Resources\nGDIObject Count is 0\nUserObject Count is 0\nProcess Handle Count is 12\n");
    EXPECT_EQ(orvia::test::readFile(orvia::WriteProcessHandleReport(dir.path(), 5, -1)),
              "Counting GUI Resources\nGDIObject Count is 0\nUserObject Count is 0\n")
        << "no handle line without a count";
    const std::string target = dir.file("elsewhere.txt");
    orvia::test::writeFile(target, "keep me");
    ASSERT_EQ(::symlink(target.c_str(), dir.file("PROCESS_HANDLE_LOG0.txt").c_str()), 0);
    EXPECT_EQ(orvia::WriteProcessHandleReport(dir.path(), 0, 3), dir.file("PROCESS_HANDLE_LOG0.txt"));
    EXPECT_EQ(orvia::test::readFile(target), "keep me");
}

TEST(ProcessHeapReport, AnEarlierReportIsNeverWrittenOver)
{
    orvia::test::TempDir dir;
    orvia::test::writeFile(dir.file("PROCESS_HEAP_LOG0.txt"), "earlier");
    orvia::WriteProcessHeapReport(dir.path(), 0, {}, "now");
    EXPECT_EQ(orvia::test::readFile(dir.file("PROCESS_HEAP_LOG0.txt")), "earlier");
}

TEST(OrviaAppServices, HeapReportsGoToTheRuntimeFolderNumberedAndTouchLiftoffIsStored)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::TempDir runtime;
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());

    const std::string first = app.ReportProcessHeaps();
    const std::string second = app.ReportProcessHeaps();
    EXPECT_EQ(first, runtime.path() + "/orvia/PROCESS_HEAP_LOG0.txt");
    EXPECT_EQ(second, runtime.path() + "/orvia/PROCESS_HEAP_LOG1.txt");
    // A report of an earlier run keeps its number: the next free one is taken.
    orvia::test::writeFile(runtime.path() + "/orvia/PROCESS_HEAP_LOG2.txt", "earlier run");
    EXPECT_EQ(app.ReportProcessHeaps(), runtime.path() + "/orvia/PROCESS_HEAP_LOG3.txt");
    EXPECT_EQ(orvia::test::readFile(runtime.path() + "/orvia/PROCESS_HEAP_LOG2.txt"), "earlier run");
    // The resource-count report, as a client's MemoryDiagnostic 1 asks for it.
    {
        auto* root = new orvia::automation::COrviaObject;
        orvia::Variant written;
        EXPECT_EQ(root->InvokeByName(QStringLiteral("MemoryDiagnostic"), orvia::DISPATCH_METHOD,
                                     {orvia::Variant::FromI4(1), orvia::Variant()}, &written),
                  orvia::S_OK);
        root->Release();
        EXPECT_EQ(written, orvia::Variant::FromBool(true));
        const std::string handles = orvia::test::readFile(runtime.path() + "/orvia/PROCESS_HANDLE_LOG0.txt");
        EXPECT_EQ(handles.rfind("Counting GUI Resources\nGDIObject Count is 0\nUserObject Count is 0\n"
                                "Process Handle Count is ",
                                0),
                  0u)
            << handles;
        EXPECT_EQ(app.ReportProcessHandles(), runtime.path() + "/orvia/PROCESS_HANDLE_LOG1.txt");
    }
    const std::string report = orvia::test::readFile(first);
    EXPECT_EQ(report.rfind("Heap Walk Report generated ", 0), 0u);
    EXPECT_NE(report.find("Walking heap 0\n"), std::string::npos);
    EXPECT_NE(report.find("Totals\nCommitted: "), std::string::npos);
    EXPECT_EQ(std::filesystem::status(first).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (bool on : {true, false}) {
        app.SetTouchLiftoff(on);
        EXPECT_EQ(store.GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnLiftoff"), -1), on ? 1 : 0);
        EXPECT_EQ(store.GetProfileInt(QStringLiteral("Preferences"), QStringLiteral("OnTouchdown"), -1), on ? 0 : 1);
    }
    EXPECT_EQ(app.GetTouchRouter(), nullptr) << "headless: no canvas view to touch";

    // No metadata browser library beside the test program: its wrappers
    // answer the missing code.
    EXPECT_FALSE(app.Metadata().IsLoaded());
    EXPECT_EQ(app.Metadata().AddScene(), orvia::CMetadataLibrary::kMissing);
    EXPECT_EQ(app.ExitInstance(), 0);
    if (previous)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
