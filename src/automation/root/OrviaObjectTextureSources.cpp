// The root object's texture-source members: the texture sources plug-ins
// publish, made inside a plug-in's OnInitialize, their inputs' texture
// names and their properties.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/TextureSourceSettings.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/ports/PluginTextureSources.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"

#include <array>

namespace orvia::automation {

namespace {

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
                         return sources->CreateForInitializingPlugin(name, TextureSourceIntegers(parameters));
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
                  SetTextureSourceInputNames(*source, input, names);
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
                         return SetTextureSourcePropertyByName(*source, property, value);
                     });
}

} // namespace orvia::automation
