#include "automation/appproxies/TextureSourceSettings.h"

#include "automation/dispparams/VariantLists.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/Variant.h"

#include <vector>

namespace orvia::automation {

namespace {

// The three integers of a new source when its parameters give none.
constexpr int32_t kNoSourceInteger = -1;

struct TextureSourceFlagName
{
    const char* property;
    uint32_t flag;
};

constexpr std::array<TextureSourceFlagName, 6> kTextureSourceFlagNames{{
    {"FlipV", IPluginTextureSource::kFlipV},
    {"FlipH", IPluginTextureSource::kFlipH},
    {"FlipVToggle", IPluginTextureSource::kFlipVToggle},
    {"FlipHToggle", IPluginTextureSource::kFlipHToggle},
    {"ForceRefresh", IPluginTextureSource::kForceRefresh},
    {"SingleRefresh", IPluginTextureSource::kSingleRefresh},
}};

} // namespace

std::array<int32_t, 3> TextureSourceIntegers(const Variant& parameters)
{
    std::array<int32_t, 3> integers{kNoSourceInteger, kNoSourceInteger, kNoSourceInteger};
    // Only a one-dimensional array of 32-bit integers fills them.
    if (parameters.Type() == (VT_ARRAY | VT_I4) && parameters.Dimensions() == 1) {
        const std::vector<Variant>& values = parameters.Array();
        for (size_t i = 0; i < integers.size() && i < values.size(); ++i)
            integers[i] = static_cast<int32_t>(values[i].Int64());
    }
    return integers;
}

void SetTextureSourceInputNames(IPluginTextureSource& source, const QString& input, const Variant& names)
{
    std::vector<QString> texts;
    const HRESULT hr = VariantToStringArray(names, &texts, -1);
    if (Failed(hr))
        throw CDispatchException(hr, QString());
    std::vector<QString> given;
    for (const QString& text : texts) {
        if (!text.isEmpty())
            given.push_back(text);
    }
    source.SetInputTextureNames(input, given);
}

bool SetTextureSourcePropertyByName(IPluginTextureSource& source, const QString& property, const Variant& value)
{
    if (property.compare(QLatin1String("MaxTextures"), Qt::CaseInsensitive) == 0) {
        source.SetMaxTextures(static_cast<int32_t>(value.Int64()));
        return true;
    }
    for (const TextureSourceFlagName& entry : kTextureSourceFlagNames) {
        if (property.compare(QLatin1String(entry.property), Qt::CaseInsensitive) == 0) {
            source.SetFlag(entry.flag, value.Int64() != 0);
            return true;
        }
    }
    if (property.compare(QLatin1String("DisplayName"), Qt::CaseInsensitive) == 0) {
        QString text;
        if (Failed(value.ChangeTypeToString(&text)))
            return false;
        source.SetDisplayName(text);
        // The name was taken: the member says so, as for every other
        // property it knows.
        return true;
    }
    return false;
}

} // namespace orvia::automation
