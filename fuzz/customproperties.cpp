// Fuzz target: the stored custom properties of objects: a namespace (its
// versions 1 and 2 with value records of versions 1 to 3), an object's
// container record as node streams carry it, and the manager stream of the
// property block behind a message.
//
// Input: a reader byte (modulo 3: namespace, container record, manager
// stream), then the bytes.
//
// Checked besides crashes, hangs and over-allocation:
// - a refused input throws CArchiveException or CFileException, never
//   anything else;
// - a refused namespace keeps the property it held before the read;
// - a read namespace stores again, and from the second store on reads back
//   to the same bytes; its counts of shown properties stay within its count.

#include "FuzzSupport.h"
#include "RecordRoundTrip.h"

#include "plugins/properties/CustProps.h"
#include "plugins/properties/PropertyManager.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using orvia::fuzz::Fail;
using orvia::fuzz::Note;

namespace {

void ReadNamespace(std::span<const uint8_t> bytes)
{
    CCustProps props;
    props.AddProperty(std::make_unique<CCustPropVal>(QStringLiteral("kept"), CCustPropVal::kText));
    if (!orvia::fuzz::ReadRecord(props, bytes)) {
        if (props.GetCount() != 1 || !props.Find(QStringLiteral("kept"))) {
            Fail("a refused namespace lost what it held");
        }
        return;
    }
    const int32_t shown = props.CountVisibleProperties(false);
    const int32_t withHidden = props.CountVisibleProperties(true);
    if (shown < 0 || shown > withHidden || withHidden > props.GetCount()) {
        Fail("the shown properties are not within the namespace");
    }
    for (int32_t i = 0; i < props.GetCount(); ++i) {
        QString name;
        QString display;
        if (!props.GetPropertyAt(i, &name) || props.Find(name) == nullptr) {
            Fail("a property is not found under its own name");
        }
        props.GetDisplayName(name, &display);
    }
    std::vector<uint8_t> stored = orvia::fuzz::StoreRecord(props);
    orvia::fuzz::CheckStoredRecordSettles(std::move(stored), [] { return std::make_unique<CCustProps>(); });
}

template <class Read>
void ReadGuarded(std::span<const uint8_t> bytes, Read read)
{
    try {
        CMemFile file{bytes};
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Abort();
    } catch (const CArchiveException& e) {
        Note("refused: %s", e.what());
    } catch (const CFileException& e) {
        Note("refused by the file: %s", e.what());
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
    if (size < 1) {
        return 0;
    }
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        ReadNamespace(bytes);
        break;
    case 1:
        ReadGuarded(bytes, [](CArchive& ar) {
            orvia::plugins::CPropertyManager manager;
            const QString key = manager.LoadContainer(QStringLiteral("{key}"), ar);
            if (!manager.HasContainer(key)) {
                Fail("a read container is not registered under its key");
            }
        });
        break;
    default:
        ReadGuarded(bytes, [](CArchive& ar) {
            orvia::plugins::CPropertyManager manager;
            manager.Serialize(ar, true);
        });
        break;
    }
    return 0;
}
