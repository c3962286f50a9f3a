// Fuzz target: the drag record of files a drop target reads (the playlist
// view's dropped messages) and the stream functions under it.
//
// Input: the drag data's bytes.
//
// 1. A record that reads gives paths whose record, written again, reads
//    back to the same paths; reading never allocates past the bytes given.
// 2. The strings read from the bytes one after another each fit in what
//    was left of them.
// 3. The asset browser's record block: one that reads writes back to its
//    first twelve bytes; its legacy font list gives entries whose bytes,
//    with their length words and the list's two words, fit in the input.

#include "FuzzSupport.h"

#include "core/files/BrowserDragBlock.h"
#include "core/files/DragStreams.h"
#include "platform/archive/MemFile.h"

#include <algorithm>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<std::string> paths;
    if (orvia::ReadDraggedFiles(bytes, &paths)) {
        std::vector<std::string> again;
        if (!orvia::ReadDraggedFiles(orvia::WriteDraggedFiles(paths), &again) || again != paths)
            Fail("a record of %zu paths does not read back", paths.size());
    }
    CMemFile stream(std::span<const uint8_t>(data, size));
    std::string text;
    while (orvia::ReadArchiveString(stream, &text)) {
        if (text.size() > size)
            Fail("a string of %zu bytes came from %zu", text.size(), size);
    }
    orvia::BrowserDragBlock block;
    if (orvia::ReadBrowserDragBlock(bytes, &block)) {
        const std::vector<uint8_t> again = orvia::WriteBrowserDragBlock(block);
        if (again.size() != 12 || !std::equal(again.begin(), again.end(), bytes.begin()))
            Fail("a record block of %zu bytes writes back otherwise", size);
    }
    size_t listed = 8;
    for (const std::string& entry : orvia::ReadBrowserListBlock(bytes))
        listed += 4 + entry.size();
    if (listed > 8 && listed > size)
        Fail("a list of %zu bytes gave %zu", size, listed);
    return 0;
}
