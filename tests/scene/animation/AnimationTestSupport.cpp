#include "AnimationTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

namespace orvia::test {

Bytes StoreRecord(CTransformation& t, CTransformation::FrameRange range, bool anotherFollows)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        t.Serialize(ar, range, anotherFollows);
        ar.Close();
    }
    const auto data = file.GetData();
    return Bytes(data.begin(), data.end());
}

bool LoadRecord(CTransformation& t, const Bytes& bytes)
{
    CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
    CArchive ar(&file, CArchive::load);
    return t.Serialize(ar, {}, false);
}

} // namespace orvia::test
