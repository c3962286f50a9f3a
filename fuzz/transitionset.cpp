// Fuzz target: the set of a scene's transitions as a message carries it
// (the scene setting "_TransformEventMgrBlob", read by
// CTransformEventMgr::LoadBlob).
//
// Input: the bytes of the blob.
//
// Checked besides crashes:
// - a refused blob throws CArchiveException and leaves the set as it was
//   (here: empty, with the play name "Default");
// - an accepted blob stores again, the stored bytes read into a fresh
//   manager, and from there on every store gives the same bytes.

#include "FuzzSupport.h"

#include "document/transformevents/TransformEventMgr.h"
#include "platform/archive/ArchiveException.h"

#include <cstdint>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTransformEventMgr first(nullptr);
    try {
        first.LoadBlob(std::span<const uint8_t>(data, size));
    } catch (const CArchiveException& error) {
        orvia::fuzz::Note("refused: %s", error.GetErrorMessage().toUtf8().constData());
        if (first.HasEvents() || first.GetPlayName() != QLatin1String("Default"))
            Fail("a refused blob changed the set");
        return 0;
    }
    const std::vector<uint8_t> stored = first.StoreBlob();
    CTransformEventMgr second(nullptr);
    try {
        second.LoadBlob(stored);
    } catch (const CArchiveException& error) {
        Fail("a stored set does not read back: %s", error.GetErrorMessage().toUtf8().constData());
    }
    const std::vector<uint8_t> again = second.StoreBlob();
    CTransformEventMgr third(nullptr);
    third.LoadBlob(again);
    if (third.StoreBlob() != again)
        Fail("the stored set is not stable from the second store on");
    return 0;
}
