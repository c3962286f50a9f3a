// Fuzz target: the records of conditional-transition rules: a scene's rules
// manager (inside the scene stream and in rule files), one rule (a network
// message's rule) and one condition of a kind (a network message's
// condition).
//
// Input: one selector byte, then the record: 'R' a rule, '0', '1' or '2' a
// condition of that kind, anything else a rules manager.
//
// Checked besides crashes:
// - a refused record throws CArchiveException (never another exception);
// - an accepted record stores again, the stored bytes read into a fresh
//   object, and from there on every store gives the same bytes.

#include "FuzzSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "transitions/TransitionCondition.h"
#include "transitions/rules/TransitionRule.h"
#include "transitions/rules/TransitionRulesMgr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;

namespace {

using RecordBytes = std::vector<uint8_t>;

RecordBytes StoreRecord(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return RecordBytes(data.begin(), data.end());
}

// Loads the bytes; false when the archive refused them.
bool LoadRecord(std::span<const uint8_t> bytes, const std::function<void(CArchive&)>& load)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
        return true;
    } catch (const CArchiveException& error) {
        orvia::fuzz::Note("refused: %s", error.GetErrorMessage().toUtf8().constData());
        return false;
    }
}

// Loads into a first object; when accepted, the store must read back into a
// second one and be stable from there on.
template <typename T, typename Make>
void CheckObject(std::span<const uint8_t> bytes, Make make)
{
    std::unique_ptr<T> first = make();
    if (!LoadRecord(bytes, [&](CArchive& ar) { first->Serialize(ar); })) {
        return;
    }
    const RecordBytes stored = StoreRecord([&](CArchive& ar) { first->Serialize(ar); });
    std::unique_ptr<T> second = make();
    if (!LoadRecord(stored, [&](CArchive& ar) { second->Serialize(ar); })) {
        Fail("a stored record does not read back");
    }
    const RecordBytes again = StoreRecord([&](CArchive& ar) { second->Serialize(ar); });
    std::unique_ptr<T> third = make();
    if (!LoadRecord(again, [&](CArchive& ar) { third->Serialize(ar); })) {
        Fail("a stored record does not read back the second time");
    }
    if (StoreRecord([&](CArchive& ar) { third->Serialize(ar); }) != again) {
        Fail("the stored record is not stable from the second store on");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> record(data + 1, size - 1);
    switch (data[0]) {
    case 'R': CheckObject<CTransitionRule>(record, [] { return std::make_unique<CTransitionRule>(); }); break;
    case '0':
    case '1':
    case '2': {
        const int32_t kind = data[0] - '0';
        CheckObject<CTransitionCondition>(record, [kind] { return MakeCondition(kind, nullptr); });
        break;
    }
    default:
        CheckObject<CTransitionRulesMgr>(record, [] { return std::make_unique<CTransitionRulesMgr>(nullptr); });
        break;
    }
    return 0;
}
