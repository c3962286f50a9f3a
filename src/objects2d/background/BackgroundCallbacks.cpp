#include "objects2d/background/BackgroundCallbacks.h"

#include "objects2d/background/Background.h"

namespace orvia {

namespace {

CBackground* CopyBackground(CBackground* target, const CBackground& source)
{
    CBackground* into = target ? target : new CBackground(CBackground::kSolid, 0u, 1.0f);
    into->CopyFrom(source);
    return into;
}

pel::HRESULT ExchangeBackground(CBackground& background, pel::IStream* stream)
{
    return background.SerializeToStream(stream, background.IsStreamRead());
}

bool BackgroundsDiffer(const CBackground& left, const CBackground& right)
{
    return left.Differs(right);
}

} // namespace

const BackgroundCallbackTable& BackgroundCallbacks()
{
    static const BackgroundCallbackTable table{&CopyBackground, &ExchangeBackground, &BackgroundsDiffer};
    return table;
}

} // namespace orvia
