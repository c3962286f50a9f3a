#include "render/MaterialLayerTexture.h"

namespace orvia {
namespace {

// Distinct layers reached from `layer` through `link`, not counting
// `layer`. A loop (a corrupt chain) is found with Floyd's tortoise and hare;
// the layers then are those before the loop (mu) and round it (lambda).
template <class Link>
int32_t CountLinks(const MaterialLayerTexture* layer, Link link)
{
    if (!layer)
        return 0;
    const MaterialLayerTexture* slow = layer;
    const MaterialLayerTexture* fast = layer;
    while (fast && link(fast)) {
        slow = link(slow);
        fast = link(link(fast));
        if (slow != fast)
            continue;
        int32_t mu = 0;
        const MaterialLayerTexture* start = layer;
        for (const MaterialLayerTexture* meet = slow; start != meet; meet = link(meet)) {
            start = link(start);
            ++mu;
        }
        int32_t lambda = 1;
        for (const MaterialLayerTexture* round = link(start); round != start; round = link(round))
            ++lambda;
        return mu + lambda - 1;
    }
    int32_t count = 0;
    for (const MaterialLayerTexture* walk = link(layer); walk; walk = link(walk))
        ++count;
    return count;
}

} // namespace

int32_t MaterialLayerTexture::ChainPosition() const
{
    return CountLinks(this, [](const MaterialLayerTexture* l) -> const MaterialLayerTexture* { return l->parent; });
}

int32_t CountChainedLayers(const MaterialLayerTexture* layer)
{
    return CountLinks(layer, [](const MaterialLayerTexture* l) -> const MaterialLayerTexture* { return l->next; });
}

} // namespace orvia
