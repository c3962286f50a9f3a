#include "output/sdboard/squeeze/SqueezeSlotEdits.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <utility>

namespace orvia {

namespace {

constexpr size_t kSqueezeGeometryFirst = 4;
constexpr size_t kSqueezeGeometryEnd = offsetof(SqueezeSettings, word160) + sizeof(int32_t);
constexpr size_t kSqueezeMessageNumberDigits = 8;

struct SqueezeVideoFields
{
    int32_t SqueezeSettings::*startHeight, SqueezeSettings::*startWidth, SqueezeSettings::*startX,
        SqueezeSettings::*startY;
    int32_t SqueezeSettings::*endHeight, SqueezeSettings::*endWidth, SqueezeSettings::*endX, SqueezeSettings::*endY;
    int32_t SqueezeSettings::*on, SqueezeSettings::*clipBottom, SqueezeSettings::*clipLeft,
        SqueezeSettings::*clipRight, SqueezeSettings::*clipTop, SqueezeSettings::*frames;
};

constexpr SqueezeVideoFields kSqueezeVideoA{
    &SqueezeSettings::aStartHeight, &SqueezeSettings::aStartWidth, &SqueezeSettings::aStartX,
    &SqueezeSettings::aStartY,      &SqueezeSettings::aEndHeight,   &SqueezeSettings::aEndWidth,
    &SqueezeSettings::aEndX,        &SqueezeSettings::aEndY,        &SqueezeSettings::aOn,
    &SqueezeSettings::aClipBottom,  &SqueezeSettings::aClipLeft,    &SqueezeSettings::aClipRight,
    &SqueezeSettings::aClipTop,     &SqueezeSettings::aFrames};
constexpr SqueezeVideoFields kSqueezeVideoB{
    &SqueezeSettings::bStartHeight, &SqueezeSettings::bStartWidth, &SqueezeSettings::bStartX,
    &SqueezeSettings::bStartY,      &SqueezeSettings::bEndHeight,   &SqueezeSettings::bEndWidth,
    &SqueezeSettings::bEndX,        &SqueezeSettings::bEndY,        &SqueezeSettings::bOn,
    &SqueezeSettings::bClipBottom,  &SqueezeSettings::bClipLeft,    &SqueezeSettings::bClipRight,
    &SqueezeSettings::bClipTop,     &SqueezeSettings::bFrames};

} // namespace

bool CSqueezeSlotEdits::IsMessageName(const std::string& text)
{
    if (text.size() > kSqueezeMessageNumberDigits)
        return true;
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)))
            return true;
    return false;
}

void CSqueezeSlotEdits::SwapStartEnd(SqueezeSettings& r)
{
    for (const SqueezeVideoFields* v : {&kSqueezeVideoA, &kSqueezeVideoB}) {
        std::swap(r.*(v->startHeight), r.*(v->endHeight));
        std::swap(r.*(v->startWidth), r.*(v->endWidth));
        std::swap(r.*(v->startX), r.*(v->endX));
        std::swap(r.*(v->startY), r.*(v->endY));
    }
}

void CSqueezeSlotEdits::PasteAb(SqueezeSettings& into, const SqueezeSettings& from)
{
    auto* to = reinterpret_cast<uint8_t*>(&into);
    const auto* source = reinterpret_cast<const uint8_t*>(&from);
    std::memcpy(to + kSqueezeGeometryFirst, source + kSqueezeGeometryFirst,
                kSqueezeGeometryEnd - kSqueezeGeometryFirst);
    into.dissolve = from.dissolve;
    into.active = from.active;
}

CSqueezeSlotEdits::Picture CSqueezeSlotEdits::CopyPicture(const SqueezeSettings& r, bool end)
{
    Picture picture{};
    size_t at = 0;
    for (const SqueezeVideoFields* v : {&kSqueezeVideoA, &kSqueezeVideoB}) {
        picture[at++] = r.*(end ? v->endHeight : v->startHeight);
        picture[at++] = r.*(end ? v->endWidth : v->startWidth);
        picture[at++] = r.*(end ? v->endX : v->startX);
        picture[at++] = r.*(end ? v->endY : v->startY);
        picture[at++] = r.*(v->on);
        picture[at++] = r.*(v->clipBottom);
        picture[at++] = r.*(v->clipLeft);
        picture[at++] = r.*(v->clipRight);
        picture[at++] = r.*(v->clipTop);
    }
    return picture;
}

void CSqueezeSlotEdits::PastePicture(SqueezeSettings& r, const Picture& picture, bool end)
{
    size_t at = 0;
    for (const SqueezeVideoFields* v : {&kSqueezeVideoA, &kSqueezeVideoB}) {
        r.*(end ? v->endHeight : v->startHeight) = picture[at++];
        r.*(end ? v->endWidth : v->startWidth) = picture[at++];
        r.*(end ? v->endX : v->startX) = picture[at++];
        r.*(end ? v->endY : v->startY) = picture[at++];
        r.*(v->on) = picture[at++];
        r.*(v->clipBottom) = picture[at++];
        r.*(v->clipLeft) = picture[at++];
        r.*(v->clipRight) = picture[at++];
        r.*(v->clipTop) = picture[at++];
        // The other end empty: it takes the pasted picture too.
        if (r.*(end ? v->startHeight : v->endHeight) == 0 && r.*(end ? v->startWidth : v->endWidth) == 0) {
            r.*(end ? v->startHeight : v->endHeight) = r.*(end ? v->endHeight : v->startHeight);
            r.*(end ? v->startWidth : v->endWidth) = r.*(end ? v->endWidth : v->startWidth);
            r.*(end ? v->startX : v->endX) = r.*(end ? v->endX : v->startX);
            r.*(end ? v->startY : v->endY) = r.*(end ? v->endY : v->startY);
            if (r.*(v->frames) == 0)
                r.*(v->frames) = kFilledFrames;
        }
    }
}

void CSqueezeSlotEdits::ClearEffect(SqueezeSettings& record)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    std::memset(bytes + kSqueezeGeometryFirst, 0, kSqueezeGeometryEnd - kSqueezeGeometryFirst);
    record.cleared = -1;
    record.dissolve = 0;
    record.active = 0;
    record.startInitialised = 0;
    record.endInitialised = 0;
}

} // namespace orvia
