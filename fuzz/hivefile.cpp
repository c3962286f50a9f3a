// Fuzz target: the registry hive reader, as ".orp" user profiles reach it.
//
// Input: the bytes of a hive file.
//
// 1. HiveFile::Parse: a refusal must give a reason.
// 2. What it accepts is written back with HiveFile::Write and parsed again:
//    the tree must come back the same, subkeys in the registry's order
//    (a name the format cannot hold may make the writer refuse; it must say so).
// 3. The same bytes as a profile restored by CRegistryStore::RestoreHive
//    into a store on a file of the private folder: it must accept exactly
//    what the parser accepts, keep the kept key, and a refused file must
//    leave the store as it was.

#include "FuzzSupport.h"

#include "platform/registry/HiveFile.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using orvia::fuzz::Fail;

namespace {

// The tree with every key's subkeys in the order a hive keeps them.
orvia::RegKey HiveFuzzSorted(const orvia::RegKey& key)
{
    orvia::RegKey out(key.Name());
    for (const orvia::RegKey::NamedValue& value : key.Values())
        out.AppendNewValue(value.name, value.value);
    std::vector<const orvia::RegKey*> children;
    for (const orvia::RegKey& child : key.Children())
        children.push_back(&child);
    auto upper = [](const QString& name) {
        QString text = name;
        for (QChar& c : text)
            c = c.toUpper();
        return text;
    };
    std::stable_sort(children.begin(), children.end(), [&](const orvia::RegKey* a, const orvia::RegKey* b) {
        return upper(a->Name()) < upper(b->Name());
    });
    for (const orvia::RegKey* child : children)
        out.AppendNewChild(HiveFuzzSorted(*child));
    return out;
}

std::string g_hivePath;
std::string g_hiveStorePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_hivePath = orvia::fuzz::PrivatePath("profile.orp");
    g_hiveStorePath = orvia::fuzz::PrivateFolder() + "/config/fuzz-hive-store.reg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string error;
    const std::optional<orvia::RegKey> tree = orvia::HiveFile::Parse(bytes, &error);
    if (!tree) {
        orvia::fuzz::Note("refused: %s", error.c_str());
        if (error.empty())
            Fail("Parse refused the hive without a reason");
    } else {
        orvia::fuzz::Note("read: %zu values and %zu subkeys at the root", tree->Values().size(),
                          tree->Children().size());
        std::string reason;
        const std::optional<std::string> written = orvia::HiveFile::Write(*tree, "Orvia", &reason);
        if (!written) {
            if (reason.empty())
                Fail("Write refused a tree without a reason");
            orvia::fuzz::Note("not written: %s", reason.c_str());
        } else {
            const std::optional<orvia::RegKey> again = orvia::HiveFile::Parse(*written, &reason);
            if (!again)
                Fail("the hive HiveFile::Write made does not parse: %s", reason.c_str());
            if (!(*again == HiveFuzzSorted(*tree)))
                Fail("the tree read back from HiveFile::Write's hive differs");
        }
    }

    orvia::fuzz::WriteFile(g_hivePath, {data, size});
    std::remove(g_hiveStorePath.c_str());
    CRegistryStore store(g_hiveStorePath);
    store.SetString("ZarnLE Config", "Board", "kept");
    store.SetString("Before", "v", "here");
    std::string reason;
    const bool restored = store.RestoreHive(g_hivePath, &reason, {"ZarnLE Config"});
    if (restored != tree.has_value())
        Fail("RestoreHive %s a hive that HiveFile::Parse %s", restored ? "took" : "refused",
             tree ? "accepts" : "refuses");
    if (!restored && store.GetString("Before", "v") != "here")
        Fail("a refused hive changed the store");
    if (store.GetString("ZarnLE Config", "Board") != "kept")
        Fail("the kept key did not survive the restore");
    CRegistryStore reloaded(g_hiveStorePath);
    if (!reloaded.Load(&reason))
        Fail("the settings file that RestoreHive saved does not load: %s", reason.c_str());
    std::remove(g_hiveStorePath.c_str());
    return 0;
}
