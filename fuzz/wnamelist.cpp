// Fuzz target: CWideNameList loading (CWideNameList::Serialize), into a
// unique list and into a plain one.
//
// Input: the archive bytes of one stored list.
//
// Both lists hold a few names before the load. Checked besides crashes: a
// refused stream throws CArchiveException endOfFile or genericException and
// leaves the list as it was; after a load the unique list is sorted by UTF-16
// code units with no two names equal but for case, and the plain list has
// grown by the stored count.

#include "FuzzSupport.h"

#include "core/strings/WideNameList.h"
#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using orvia::fuzz::Fail;

namespace {

std::vector<QString> Names(const CWideNameList& list)
{
    return {list.begin(), list.end()};
}

// Loads the bytes into the list; false when the archive refused them.
bool Load(CWideNameList& list, const uint8_t* data, size_t size)
{
    const std::vector<QString> before = Names(list);
    CMemFile file{std::span<const uint8_t>(data, size)};
    try {
        CArchive ar(&file, CArchive::load);
        list.Serialize(ar);
        ar.Close();
        orvia::fuzz::Note("%s list read: %zu names", list.IsUnique() ? "unique" : "plain", list.size());
        return true;
    } catch (const CArchiveException& e) {
        orvia::fuzz::Note("%s list refused: %s", list.IsUnique() ? "unique" : "plain", e.what());
        if (e.m_cause != CArchiveException::endOfFile && e.m_cause != CArchiveException::genericException) {
            Fail("a refused list threw cause %d (%s)", e.m_cause, CArchiveException::CauseName(e.m_cause));
        }
    }
    if (Names(list) != before) {
        Fail("a refused list changed the names the list held (%zu before, %zu after)", before.size(), list.size());
    }
    return false;
}

void CheckUnique(const CWideNameList& list)
{
    const std::vector<QString> names = Names(list);
    if (!std::is_sorted(names.begin(), names.end())) {
        Fail("a unique list is not sorted after loading");
    }
    QSet<QString> lower;
    for (const QString& name : names) {
        if (lower.contains(name.toLower())) {
            Fail("a unique list holds \"%s\" twice after loading", qPrintable(name));
        }
        lower.insert(name.toLower());
    }
}

void Prefill(CWideNameList& list)
{
    list.Add(QStringLiteral("Arial"));
    list.Add(QStringLiteral("logo.png"));
    list.Add(std::string("Caf\xE9"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWideNameList unique(true);
    Prefill(unique);
    if (Load(unique, data, size)) {
        CheckUnique(unique);
    }

    CWideNameList plain(false);
    Prefill(plain);
    const std::size_t before = plain.size();
    if (Load(plain, data, size)) {
        uint32_t count = 0;
        std::memcpy(&count, data, sizeof count); // a load that succeeded read these 4 bytes
        if (plain.size() != before + count) {
            Fail("a plain list grew by %zu names where the stream stores %u", plain.size() - before, count);
        }
    }
    return 0;
}
