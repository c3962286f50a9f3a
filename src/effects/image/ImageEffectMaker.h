#pragma once

// CImageEffectMaker: the images' maker of image effects by kind (the
// IImageEffectMaker service; the application installs it at start-up).
// It makes the kinds built here; for any other kind it makes nothing, and
// a stored effect of that kind is refused as an unknown kind.

#include "objects2d/ports/ImageEffectAttachment.h"

namespace orvia {

class CImageEffectMaker : public IImageEffectMaker
{
public:
    std::unique_ptr<IImageEffect> Create(int32_t kind) override;
};

} // namespace orvia
