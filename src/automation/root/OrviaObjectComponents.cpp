// The root object's lists of what the current scene uses, the main
// frame's browser switch for saved messages, and the CG plug-in hand-over
// that has no effect.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/RootObjectHost.h"

#include <array>

namespace orvia::automation {

namespace {

constexpr std::array<int32_t, 7> kComponentKinds{2, 3, 4, 5, 6, 10, 15};
// The objects' own components carry a pixel-format marker that is not part
// of a component's name.
constexpr int32_t kObjectComponents = 3;
const QString kComponentPixelMarker = QStringLiteral("<BGRA>");

} // namespace

QString COrviaObject::GetComponents(int32_t kind)
{
    return RunMember(this, "COrviaObject::GetComponents",
                     EntryLine("COrviaObject::GetComponents", this, QString::asprintf(",component=%d", kind)), [&] {
                         const IRootObjectHost* host = RootObjectHost();
                         if (!host || std::find(kComponentKinds.begin(), kComponentKinds.end(), kind) == kComponentKinds.end())
                             return QString();
                         QString list;
                         for (QString text : host->SceneComponents(kind)) {
                             if (kind == kObjectComponents)
                                 text.remove(kComponentPixelMarker);
                             list += text + QLatin1Char('\t');
                         }
                         return list;
                     });
}

bool COrviaObject::GetFileSaveAddsToBrowser()
{
    return RunMember(this, "COrviaObject::GetFileSaveAddsToBrowser",
                     EntryLine("COrviaObject::GetFileSaveAddsToBrowser", this), [] {
                         const IRootObjectHost* host = RootObjectHost();
                         return host && host->FileSaveAddsToBrowser();
                     });
}

void COrviaObject::SetFileSaveAddsToBrowser(bool on)
{
    RunMember(this, "COrviaObject::SetFileSaveAddsToBrowser",
              EntryLine("COrviaObject::SetFileSaveAddsToBrowser", this, QString::asprintf(",bSet=%d", on ? 1 : 0)), [&] {
                  if (IRootObjectHost* host = RootObjectHost())
                      host->SetFileSaveAddsToBrowser(on);
              });
}

void COrviaObject::SetCGPlugin(const Variant& plugin)
{
    // The canvas view keeps no CG plug-in: the call is only logged.
    RunMember(this, "COrviaObject::SetCGPlugin",
              EntryLine("COrviaObject::SetCGPlugin", this, QString::asprintf(",pCGPluginDispatch=%p", plugin.Dispatch())),
              [] {});
}

} // namespace orvia::automation
