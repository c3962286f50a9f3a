// CMainFrame's field update: the values of one field string applied to the
// collected fields in order (the field list of the last field parse), each
// by its kind:
//   text window  the value is typed as its text; with "Support Embedded
//                Commands" on it may carry commands (TypedFieldValue.h):
//                the background image is set through the image update, the
//                colour and font keys are logged (the keys are not built);
//   2D image     the value names its image file ("[name]" loses the
//                brackets), looked for in the "Images" folder;
//   3D template  its text;
//   media        the canvas view's movie update;
//   3D object, plug-in object
//                a texture file, looked for in "Movies" (".mov", ".avi")
//                or "Images"; a missing file is 0x41D3 and joins the
//                missing-image list.
// 3D templates and textures go to their subsystems
// (ports/ObjectMediaUpdates.h; without them a 3D template's text is logged
// and a texture answers 0x41D4).
// The result is the last failing field's code; a media value always sets it.

#include "mainframe/MainFrame.h"

#include "mainframe/RemoteFieldWalk.h"
#include "mainframe/TemplateFieldString.h"
#include "mainframe/TypedFieldValue.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ObjectMediaUpdates.h"
#include "mainframe/ports/RemoteControl.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "remote/VLErrors.h"
#include "render/MissingImageList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "core/preferences/Preferences.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"

#include <memory>

namespace orvia {

namespace {

bool IsMarked(const CPrimitive& primitive)
{
    return primitive.GetExternalUpdate() != 0;
}

CFieldStringReader::Kind ValueKindOf(const CPrimitive& field, bool embedded)
{
    if (CRemoteFieldWalk::IsTextWindowField(field))
        return embedded ? CFieldStringReader::Kind::TextWithCommands : CFieldStringReader::Kind::Text;
    return field.GetTypeId() == ptype::Template3D ? CFieldStringReader::Kind::Template
                                                   : CFieldStringReader::Kind::Object;
}

QString NodeNameOf(const CPrimitive& primitive)
{
    const CNode* node = primitive.GetOwnerNode();
    return node ? node->GetNodeName() : QString();
}

// "[name]" names the file between the brackets.
QString WithoutBrackets(const QString& name)
{
    return name.startsWith(QLatin1Char('[')) && name.size() >= 2 ? name.mid(1, name.size() - 2) : name;
}

bool IsMovieName(const QString& name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".mov")) || lower.endsWith(QLatin1String(".avi"));
}

void QueueNodeName(CPrimitive& primitive)
{
    CNode* node = primitive.GetOwnerNode();
    if (CSceneGraph* scene = primitive.GetSceneGraph(); scene && node)
        scene->QueueName(node->GetNodeName());
}

} // namespace

int32_t CMainFrame::UpdateTemplateFields(const QByteArray& text, int32_t mode)
{
    return FillTemplateFields(WidenFieldString(text), mode, true);
}

int32_t CMainFrame::UpdateTemplateFieldsW(const QString& text, int32_t mode)
{
    return FillTemplateFields(text, mode, false);
}

int32_t CMainFrame::FillTemplateFields(const QString& text, int32_t mode, bool singleByte)
{
    IRemoteControl* remote = Service<IRemoteControl>();
    const bool embedded = remote && remote->EmbeddedCommands();
    CFieldStringReader values(text);
    int32_t result = 0;
    for (CPrimitive* field : m_templateFields) {
        if (values.AtEnd())
            break;
        const bool marked = IsMarked(*field);
        // Mode 1 passes unmarked fields over without taking their values.
        if (mode == kFillMarked && !marked)
            continue;
        const std::optional<CFieldStringReader::Value> value = values.Next(ValueKindOf(*field, embedded));
        if (!value)
            break;
        // Mode 0 takes a marked field's value and leaves the field to the external update.
        if ((mode == kFillUnmarked && marked) || value->keep)
            continue;
        const int32_t code = ApplyFieldValue(*field, value->text, singleByte);
        if (code != 0 || field->GetTypeId() == ptype::Media)
            result = code;
    }
    View().DrawNow();
    return result;
}

int32_t CMainFrame::ApplyFieldValue(CPrimitive& field, const QString& value, bool singleByte)
{
    if (auto* window = dynamic_cast<CWindow2D*>(&field); window && CRemoteFieldWalk::IsTextWindowField(field))
        return ApplyTypedValue(*window, value, singleByte);
    switch (field.GetTypeId()) {
    case ptype::Image2D:
        return UpdateImageObject(&field, WithoutBrackets(value));
    case ptype::Template3D:
        // No characters leave the template's text as it is.
        if (value.isEmpty())
            return 0;
        if (IObjectMediaUpdates* updates = Service<IObjectMediaUpdates>())
            return updates->SetTemplateText(field, value);
        CLogger::Instance().Log(3, "Automation", "3D template \"%s\": no 3D template takes the text \"%s\"",
                                NodeNameOf(field).toUtf8().constData(), value.toUtf8().constData());
        return 0;
    case ptype::Media:
        return ApplyMediaValue(field, value);
    default:
        return ApplyTextureValue(field, value);
    }
}

// The value is typed into the window key by key, as an operator types it:
// the window's colour and font go back to its defaults first, and the
// embedded commands act where they stand in the text (a colour or font key
// changes what is typed after it).
int32_t CMainFrame::ApplyTypedValue(CWindow2D& window, const QString& value, bool singleByte)
{
    IRemoteControl* remote = Service<IRemoteControl>();
    CPelmar2dCGWnd& text = window.LegacyWindow();
    CPelmar2dCGDLObject& rows = text.DLObject();
    CLegacyRowBased* firstField = rows.DisplayData().ElementList().GetTextRegionPtr(1);
    // A window of free text always takes its value afresh; a template field
    // by its auto-erase option.
    const bool autoErase = !firstField || firstField->HasOption(tagTemplate0::kOptionAutoErase);
    if (!autoErase && value == QLatin1String(" "))
        return 0;
    const bool doubleByte = singleByte && m_preferences->Get(PrefInt::UnicodeOnly) == 0;
    const TypedFieldValue typed = ParseTypedFieldValue(value, remote && remote->EmbeddedCommands(), doubleByte);
    // A remote fill is not an operator's edit: it leaves no undo steps.
    const CPelmar2dCGDLObject::UnrecordedScope unrecorded(rows);
    text.SetFontEffectData(text.DefaultFont(), text.DefaultEffects());
    if (firstField) {
        firstField->SetRemoteUpdate(true);
        rows.SetNextLegacyFld(firstField);
    } else {
        rows.SetWideText(QString());
    }
    int32_t result = 0;
    size_t next = 0;
    for (qsizetype at = 0; at <= typed.text.size(); ++at) {
        for (; next < typed.commands.size() && typed.commands[next].at == at; ++next)
            if (const int32_t code = RunTypedCommand(window, typed.commands[next]); code != 0)
                result = code;
        if (at < typed.text.size())
            text.OnChar2DCG(typed.text[at].unicode());
    }
    window.MarkContentChanged();
    CNode* node = window.GetOwnerNode();
    if (CSceneGraph* scene = window.GetSceneGraph(); scene && node)
        scene->QueueName(node->GetNodeName());
    return result;
}

int32_t CMainFrame::RunTypedCommand(CWindow2D& window, const TypedFieldCommand& command)
{
    switch (command.kind) {
    case TypedFieldCommand::Kind::ColourKey:
        ApplyColorKeyToText(window.LegacyWindow(), command.number);
        return 0;
    case TypedFieldCommand::Kind::FontKey:
        ApplyFontKeyNumber(command.number, &window.LegacyWindow());
        return 0;
    case TypedFieldCommand::Kind::Background:
        break;
    }
    // The window's background image, made for it when it has none.
    CPrimitive* image = window.GetBackgroundPrimitive();
    if (command.file == QLatin1String("-"))
        return image ? UpdateImageObject(image, command.file) : 0;
    if (image && image->GetTypeId() == ptype::Image2D)
        return UpdateImageObject(image, command.file);
    CPrimitive* made = window.AdoptBackgroundObject(std::make_unique<C2DObjectPrimitive>());
    const int32_t code = UpdateImageObject(made, command.file);
    if (code == 0) {
        window.SetBackgroundImage(made);
        window.MarkAppearanceChanged();
    } else {
        // A file that did not load leaves the window without a background.
        window.ReleaseBackgroundObject(made);
    }
    return code;
}

int32_t CMainFrame::UpdateImageObject(CPrimitive* image, const QString& name)
{
    auto* object = dynamic_cast<C2DObjectPrimitive*>(image);
    // "-" takes the image off: the object stops showing until a file is set.
    if (name == QLatin1String("-")) {
        if (object) {
            object->SetVisibleFlag(false);
            QueueNodeName(*object);
        }
        return 0;
    }
    if (name.isEmpty() || name == QLatin1String(" ") || name == QLatin1String("\\"))
        return 0;
    QString path = name;
    int32_t result = 0;
    if (!ResolveAssetPath(path, QStringLiteral("IMAGES"))) {
        result = vexlan::kBitmapNotFound;
    } else if (object) {
        CLogger::Instance().Log(1, "Automation", "Image Update to '%s' : %s", NodeNameOf(*object).toUtf8().constData(),
                                path.toUtf8().constData());
        QueueNodeName(*object);
        if (object->SetImageFile(path, true))
            object->SetVisibleFlag(true);
        else
            result = vexlan::kBitmapFailed;
    }
    if (result != 0)
        orvia::ServiceOrDefault<CMissingImageList>().Update(name, false);
    return result;
}

// The canvas view's movie update.
int32_t CMainFrame::ApplyMediaValue(CPrimitive& media, const QString& value)
{
    if (value.isEmpty())
        return 0;
    return View().UpdateMovie(media, value);
}

int32_t CMainFrame::ApplyTextureValue(CPrimitive& object, const QString& value)
{
    QString name = value.trimmed();
    if (name.isEmpty())
        return 0;
    CLogger& log = CLogger::Instance();
    if (!ResolveAssetPath(name, IsMovieName(name) ? QStringLiteral("MOVIES") : QStringLiteral("IMAGES"))) {
        orvia::ServiceOrDefault<CMissingImageList>().Update(value.trimmed(), false);
        log.Log(7, "Automation", "Texture Update FAILED to '%s' : %s was not found",
                NodeNameOf(object).toUtf8().constData(), value.trimmed().toUtf8().constData());
        return vexlan::kBitmapNotFound;
    }
    if (IObjectMediaUpdates* updates = Service<IObjectMediaUpdates>())
        return updates->UpdateTexture(object, name);
    // 3D and plug-in objects (and their texture setters) are not built yet.
    log.Log(3, "Automation", "Texture Update to '%s' : %s is not applied (the object takes no texture)",
            NodeNameOf(object).toUtf8().constData(), name.toUtf8().constData());
    return vexlan::kBadFieldNumber;
}

} // namespace orvia
