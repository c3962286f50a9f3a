#include "objects2d/ports/ImageEffect.h"

#include <atomic>

namespace orvia {

namespace {

std::atomic<ImageEffectMaker> g_maker{nullptr};

} // namespace

void SetImageEffectMaker(ImageEffectMaker maker)
{
    g_maker.store(maker);
}

std::unique_ptr<IImageEffect> CreateImageEffect(int32_t kind)
{
    ImageEffectMaker maker = g_maker.load();
    return maker ? maker(kind) : nullptr;
}

} // namespace orvia
