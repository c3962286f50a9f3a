// The root object's texture-source members: the texture sources plug-ins
// publish, made inside a plug-in's OnInitialize, their inputs' texture
// names and their properties.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/PluginTextureSources.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <array>

namespace orvia::automation {

namespace {

// The three integers of a new source when its parameters give none.
constexpr int32_t kNoSourceInteger = -1;

struct SourceFlag
{
    const char* property;
    uint32_t flag;
};

constexpr std::array<SourceFlag, 6> kSourceFlags{{
    {"FlipV", IPluginTextureSource::kFlipV},
    {"FlipH", IPluginTextureSource::kFlipH},
    {"FlipVToggle", IPluginTextureSource::kFlipVToggle},
    {"FlipHToggle", IPluginTextureSource::kFlipHToggle},
    {"ForceRefresh", IPluginTextureSource::kForceRefresh},
    {"SingleRefresh", IPluginTextureSource::kSingleRefresh},
}};

QString SourceArgText(const Variant& value)
{
    return QString::fromStdString(VariantToLogString(value));
}

} // namespace

bool COrviaObject::CreateTextureSource(const QString& name, const Variant& parameters)
{
    return RunMember(this, "COrviaObject::CreateTextureSource",
                     EntryLine("COrviaObject::CreateTextureSource", this,
                               QStringLiteral(",SourceName=\"") + name + QStringLiteral("\",params=\"")
                                   + SourceArgText(parameters) + QStringLiteral("\"")),
                     [&] {
                         IPluginTextureSources* sources = PluginTextureSources();
                         if (!sources)
                             return false;
                         std::array<int32_t, 3> integers{kNoSourceInteger, kNoSourceInteger, kNoSourceInteger};
                         // Only a one-dimensional array of 32-bit integers fills them.
                         if (parameters.Type() == (VT_ARRAY | VT_I4) && parameters.Dimensions() == 1) {
                             const std::vector<Variant>& values = parameters.Array();
                             for (size_t i = 0; i < integers.size() && i < values.size(); ++i)
                                 integers[i] = static_cast<int32_t>(values[i].Int64());
                         }
                         return sources->CreateForInitializingPlugin(name, integers);
                     });
}

void COrviaObject::InputTextureNames(const QString& sourceName, const QString& input, const Variant& names)
{
    RunMember(this, "COrviaObject::InputTextureNames",
              EntryLine("COrviaObject::InputTextureNames", this,
                        QStringLiteral(",SourceName=\"") + sourceName + QStringLiteral("\",input=\"") + input
                            + QStringLiteral("\"")),
              [&] {
                  IPluginTextureSources* sources = PluginTextureSources();
                  IPluginTextureSource* source = sources ? sources->Find(sourceName) : nullptr;
                  if (!source)
                      return;
                  std::vector<QString> texts;
                  const HRESULT hr = VariantToStringArray(names, &texts, -1);
                  if (Failed(hr))
                      throw CDispatchException(hr, QString());
                  std::vector<QString> given;
                  for (const QString& text : texts) {
                      if (!text.isEmpty())
                          given.push_back(text);
                  }
                  source->SetInputTextureNames(input, given);
              });
}

bool COrviaObject::SetTextureSourceProperty(const QString& sourceName, const QString& property, const Variant& value)
{
    return RunMember(this, "COrviaObject::SetTextureSourceProperty",
                     EntryLine("COrviaObject::SetTextureSourceProperty", this,
                               QStringLiteral(",SourceName=\"") + sourceName + QStringLiteral("\",Prop=\"") + property
                                   + QStringLiteral("\"")),
                     [&] {
                         IPluginTextureSources* sources = PluginTextureSources();
                         IPluginTextureSource* source = sources ? sources->Find(sourceName) : nullptr;
                         if (!source)
                             return false;
                         if (property.compare(QLatin1String("MaxTextures"), Qt::CaseInsensitive) == 0) {
                             source->SetMaxTextures(static_cast<int32_t>(value.Int64()));
                             return true;
                         }
                         for (const SourceFlag& entry : kSourceFlags) {
                             if (property.compare(QLatin1String(entry.property), Qt::CaseInsensitive) == 0) {
                                 source->SetFlag(entry.flag, value.Int64() != 0);
                                 return true;
                             }
                         }
                         if (property.compare(QLatin1String("DisplayName"), Qt::CaseInsensitive) == 0) {
                             QString text;
                             if (Failed(value.ChangeTypeToString(&text)))
                                 return false;
                             source->SetDisplayName(text);
                             // The name was taken: the member says so, as for
                             // every other property it knows.
                             return true;
                         }
                         return false;
                     });
}

} // namespace orvia::automation
