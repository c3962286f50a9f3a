// Fuzz target: the metadata library's rules text reader, as "SetRulesXML"
// reaches it (the surface page, a message's images after a read).
//
// Input: the bytes of a rules text (malformed, huge and deeply nested ones
// included).
//
// 1. The store answers with the number of rules it took or a refusal, and
//    a refusal leaves the rules it held exactly as they were.
// 2. Rules it took write back as a text that reads as the same rules.

#include "FuzzSupport.h"

#include "metadatalib/MetadataStore.h"
#include "metadatalib/RulesXml.h"

#include <string>

using orvia::fuzz::Fail;

namespace {

const char kHeldRules[] = "<rules><rule type='2' validation='1'><argument value='dc:title'/>"
                          "<argument value='Evening News'/></rule></rules>";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::metadata::CMetadataStore store;
    const int32_t scene = store.AddScene();
    if (store.SetRulesXml(scene, "Logo-{1,0}", kHeldRules) != 1)
        Fail("the held rules were not taken");
    const orvia::metadata::StoredRules held = store.GetRules(scene, "Logo-{1,0}");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int32_t answer = store.SetRulesXml(scene, "Logo-{1,0}", text);
    const orvia::metadata::StoredRules now = store.GetRules(scene, "Logo-{1,0}");
    if (answer == orvia::metadata::kAbiRefusedRules) {
        if (now != held)
            Fail("a refused text changed the held rules");
        return 0;
    }
    if (answer < 0 || static_cast<size_t>(answer) != now.size())
        Fail("the answer %d does not count the %zu rules taken", answer, now.size());
    orvia::metadata::StoredRules again;
    std::string error;
    if (!orvia::metadata::ReadRulesXml(orvia::metadata::WriteRulesXml(now), again, &error))
        Fail("the rules taken do not read back: %s", error.c_str());
    if (again != now)
        Fail("the rules taken read back changed");
    return 0;
}
