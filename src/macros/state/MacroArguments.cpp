#include "macros/state/MacroArguments.h"

#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/Variant.h"

namespace orvia::macros {

namespace {

constexpr uint32_t kArgumentCodeMask = 0xFFFFu;

} // namespace

bool IsVariantMissing(const Variant& value)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)))
        return true;
    return plain.IsMissing() || plain.BaseType() == VT_EMPTY;
}

int32_t VariantToMacroInt(const Variant& value)
{
    int32_t number = 0;
    const HRESULT converted = value.ChangeTypeToI4(&number);
    if (Failed(converted))
        ThrowMacroError(static_cast<uint16_t>(static_cast<uint32_t>(converted) & kArgumentCodeMask),
                        QStringLiteral("Unable to convert to integer"));
    return number;
}

} // namespace orvia::macros
