// Fuzz target: the clock/timer message file reader
// (CClockTimerControl::ReadClockTimerArchive, src/ui/ClockTimerControl.h),
// as a read of the file by number reaches it, into a canvas document's
// current scene.
//
// Input: the bytes of a clock/timer message file.
//
// Checked besides crashes: the reader answers 0 or -1 and never throws; a
// file without the clock/timer mark, or shorter than its header, is -1; a
// version-2 file long enough for its two numbers leaves them in the
// document's clock and timer counters, whatever follows.

#include "FuzzSupport.h"

#include "core/lock/LockSettings.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "support/document/OneSceneFrameBuffers.h"
#include "ui/ClockTimerControl.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

using orvia::fuzz::Fail;

namespace {

orvia::CDocumentStreamSections g_clockFileSections;

constexpr size_t kClockFileHeader = 4;
constexpr size_t kClockFileCounters = 12;

struct ClockFileCanvas
{
    ClockFileCanvas()
        : scene(std::make_unique<CSceneGraph>(false)), doc(std::make_unique<orvia::test::OneSceneFrameBuffers>(scene.get()))
    {
    }
    std::unique_ptr<CSceneGraph> scene;
    CTimelineDoc doc;
};

uint16_t Word(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

// The canvas document's text styles look their faces up through fontconfig,
// which keeps its configuration for the life of the process; the leak
// checker is told to pass over what the library itself holds, and nothing
// else.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    orvia::LockSettings::Load();
    orvia::InstallService<orvia::ISceneStreamSections>(&g_clockFileSections);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClockFileCanvas canvas;
    CMemFile file{std::span<const uint8_t>(data, size)};
    int32_t read = 0;
    try {
        CArchive ar(&file, CArchive::load);
        read = orvia::CClockTimerControl::ReadClockTimerArchive(ar, canvas.doc);
    } catch (...) {
        Fail("the clock/timer file reader let an exception out");
    }
    orvia::fuzz::Note("clock/timer file read: %d", read);
    if (read != 0 && read != -1)
        Fail("the reader answered %d", read);
    if (size < kClockFileHeader) {
        if (read != -1)
            Fail("a file of %zu bytes was read", size);
        return 0;
    }
    if (Word(data + 2) != orvia::CClockTimerControl::kClockTimerMark && read != -1)
        Fail("a file with mark 0x%X was read", Word(data + 2));
    if (Word(data) >= orvia::CClockTimerControl::kClockTimerVersion && size >= kClockFileCounters) {
        if (canvas.doc.GetObjectNumber(3) != Word(data + 4) || canvas.doc.GetObjectNumber(4) != Word(data + 8))
            Fail("the file's clock and timer numbers were not applied");
    }
    return 0;
}
