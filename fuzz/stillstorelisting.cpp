// Fuzz target: a still store's still list ("stills.lst") as the FTP
// connection reads it (docs/formats/still-store-ftp.md), and the identifier
// check every list entry goes through.
//
// Checked besides crashes and over-reads:
// - a list read writes back to a text that reads to the same stills;
// - every still read has an identifier of three numbers and sizes in range;
// - a refused list leaves no stills;
// - a listing entry split into caption and identifier has an identifier of
//   three numbers and gives back the entry when joined again.

#include "FuzzSupport.h"

#include "devices/stillstore/StillStoreListEntry.h"
#include "devices/stillstore/StillStoreList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using orvia::fuzz::Fail;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace ss = orvia::stillstore;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string caption;
    std::string id;
    if (ss::SplitStillListEntry(text, &caption, &id) && (!ss::IsStillId(id) || id + '\t' + caption != text))
        Fail("a listing entry split into %s and a caption of %zu bytes", id.c_str(), caption.size());
    std::vector<ss::StillHeader> stills;
    std::string error;
    if (!ss::ReadStillList(text, &stills, &error)) {
        if (!stills.empty())
            Fail("a refused list left %zu stills", stills.size());
        return 0;
    }
    for (const ss::StillHeader& still : stills) {
        if (!ss::IsStillId(still.id) || still.width < 0 || still.width > ss::kMaxStillSide || still.height < 0 ||
            still.height > ss::kMaxStillSide || still.kind < 0 || still.kind > 2)
            Fail("a still read with identifier %s, size %d x %d, kind %d", still.id.c_str(), still.width,
                 still.height, still.kind);
    }
    std::vector<ss::StillHeader> again;
    if (!ss::ReadStillList(ss::WriteStillList(stills), &again, &error) || again.size() != stills.size())
        Fail("a list written back does not read again: %s", error.c_str());
    for (size_t i = 0; i < stills.size(); ++i) {
        if (again[i].id != stills[i].id || again[i].title != stills[i].title ||
            again[i].description != stills[i].description || again[i].updated != stills[i].updated)
            Fail("still %zu changed on the way back", i);
    }
    ss::IsStillId(text.substr(0, 32));
    return 0;
}
