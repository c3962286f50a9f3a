// Fuzz target: the playlist file reader (".ply" and the old ".cpl"), as
// File Open reaches it: the document's, view's and panel's layers around the
// list body with its cut-effect records and group record.
//
// Input: one byte whose bit 0 asks for the old form (no version words),
// then the file's bytes.
//
// 1. Reading ends normally or with CArchiveException; anything else (a
//    crash, another exception) is a finding.
// 2. A playlist read whole is stored, read back and stored again: the two
//    stores are the same bytes (what the reader keeps, the writer writes in
//    a form the reader takes as it is).

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "playlist/file/PlayListFileLayers.h"

#include <string>
#include <vector>

using orvia::fuzz::Fail;
using orvia::playlist::CPlayListBody;

namespace {

std::vector<uint8_t> StorePlaylistForFuzz(CPlayListBody& body, std::string& relativeTo)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        orvia::playlist::SerializePlaylistFile(ar, false, body, &relativeTo);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

bool LoadPlaylistForFuzz(std::span<const uint8_t> bytes, bool oldFormat, CPlayListBody& body, std::string& relativeTo)
{
    CMemFile file(bytes);
    try {
        CArchive ar(&file, CArchive::load);
        orvia::playlist::SerializePlaylistFile(ar, oldFormat, body, &relativeTo);
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("refused: cause %d", e.m_cause);
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool oldFormat = (data[0] & 1) != 0;
    CPlayListBody body(orvia::playlist::StandardColumns(4));
    body.isGlobalGpi = [](int32_t gpi) { return gpi % 2 == 1; };
    body.onGpiConflict = [](int32_t, int32_t) {};
    std::string relativeTo;
    if (!LoadPlaylistForFuzz({data + 1, size - 1}, oldFormat, body, relativeTo))
        return 0;
    const std::vector<uint8_t> first = StorePlaylistForFuzz(body, relativeTo);
    CPlayListBody again(orvia::playlist::StandardColumns(4));
    std::string relativeAgain;
    if (!LoadPlaylistForFuzz(first, false, again, relativeAgain))
        Fail("a stored playlist of %d lines was refused", body.LineCount());
    if (StorePlaylistForFuzz(again, relativeAgain) != first)
        Fail("a stored playlist of %d lines stores differently once read back", body.LineCount());
    return 0;
}
