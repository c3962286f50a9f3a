// CMainFrame's field update: the values of one field string applied to the
// collected fields in order (the field list of the last field parse), each
// by its kind:
//   text window  the value is typed into its rows key by key; with
//                "Support Embedded Commands" on it may carry commands
//                (TypedFieldValue.h): the background image is set through
//                the image update, colour and font keys change what is
//                typed after them. With "UNICODE ONLY" on a keyboard layout
//                that is not English, printable characters are typed as the
//                keys that type them on the US layout type on the active one;
//   2D image     the value names its image file ("[name]" loses the
//                brackets), looked for in the "Images" folder;
//   3D template  its text;
//   media        the canvas view's movie update;
//   3D object, plug-in object
//                a texture file, looked for in "Movies" (".mov", ".avi")
//                or "Images"; a missing file is 0x41D3 and joins the
//                missing-image list. An object whose texture layers are
//                linked for remote or external updates is one field per
//                such layer, each taking its own layer's file; without such
//                links the whole object takes it.
// 3D templates and whole-object textures go to their subsystems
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
#include "scene/safety/LivenessToken.h"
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

// The link kinds of an object's texture layers.
constexpr int32_t kEveryLayer = 0;
constexpr int32_t kExternalLink = 1;
constexpr int32_t kRemoteLink = 2;

// A layer of its own is marked by its external link, an object by its own mark.
bool IsMarkedField(CPrimitive& field, void* layer)
{
    return IsMarked(field) && (!layer || field.TestElementFlag(layer, kExternalLink));
}

// Objects whose values are texture files.
bool TakesTextureValues(const CPrimitive& field)
{
    if (CRemoteFieldWalk::IsTextWindowField(field))
        return false;
    const int32_t type = field.GetTypeId();
    return type != ptype::Image2D && type != ptype::Template3D && type != ptype::Media;
}

// A texture field's name: its layer's as the object names it, else its node's.
QString TextureFieldName(CPrimitive& object, void* layer)
{
    QString name;
    if (layer && object.GetElementName(layer, kExternalLink, &name) && !name.isEmpty())
        return name;
    return NodeNameOf(object);
}

// The first character of the key-stroke conversion and the last one below 255.
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kLastConverted = 0xFE;

} // namespace

void CMainFrame::AddTemplateField(CPrimitive& field)
{
    TemplateFieldEntry entry;
    entry.object = &field;
    entry.node = field.GetOwnerNode();
    if (entry.node)
        entry.alive = entry.node->GetLivenessToken();
    entry.textWindow = CRemoteFieldWalk::IsTextWindowField(field);
    bool layered = false;
    if (TakesTextureValues(field)) {
        int32_t surface = 0;
        for (void* layer = field.GetNextTexture(nullptr, &surface, kEveryLayer, nullptr); layer;
             layer = field.GetNextTexture(layer, &surface, kEveryLayer, nullptr)) {
            if (!field.TestElementFlag(layer, kRemoteLink) && !field.TestElementFlag(layer, kExternalLink))
                continue;
            entry.handle = layer;
            entry.marked = IsMarkedField(field, layer);
            m_templateFields.push_back(entry);
            layered = true;
        }
    }
    if (!layered) {
        entry.handle = nullptr;
        entry.marked = IsMarkedField(field, nullptr);
        m_templateFields.push_back(entry);
    }
}

QString CMainFrame::TemplateFieldName(const TemplateFieldEntry& entry)
{
    return entry.object ? TextureFieldName(*entry.object, entry.handle) : QString();
}

// A field whose node was deleted, or that no longer holds the object, since
// the parse is passed over (the R command comes long after the parse).
bool CMainFrame::IsTemplateFieldAlive(const TemplateFieldEntry& entry) const
{
    if (!entry.object)
        return false;
    if (!entry.node)
        return true;
    const std::shared_ptr<LivenessToken> alive = entry.alive.lock();
    return alive && alive->IsAlive() && entry.node->GetPrimitive() == entry.object;
}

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
    FieldTyping typing;
    typing.singleByte = singleByte;
    // Wide text in "Unicode I/O" is typed as it stands.
    typing.keyStrokes = m_preferences->Get(PrefInt::UnicodeOnly) != 0 && !IsEnglishLayout(m_activeLayout) &&
                        (singleByte || !(remote && remote->UnicodeIO()));
    CFieldStringReader values(text);
    int32_t result = 0;
    for (const TemplateFieldEntry& entry : m_templateFields) {
        if (values.AtEnd())
            break;
        const bool alive = IsTemplateFieldAlive(entry);
        CPrimitive* field = alive ? entry.object : nullptr;
        const bool marked = field ? IsMarkedField(*field, entry.handle) : entry.marked;
        // Mode 1 passes unmarked fields over without taking their values.
        if (mode == kFillMarked && !marked)
            continue;
        const CFieldStringReader::Kind kind =
            field ? ValueKindOf(*field, embedded)
                  : (entry.textWindow ? CFieldStringReader::Kind::Text : CFieldStringReader::Kind::Object);
        const std::optional<CFieldStringReader::Value> value = values.Next(kind);
        if (!value)
            break;
        if (!field)
            continue;
        // Mode 0 takes a marked field's value and leaves the field to the external update.
        if ((mode == kFillUnmarked && marked) || value->keep)
            continue;
        const int32_t code = ApplyFieldValue(entry, value->text, typing);
        if (code != 0 || field->GetTypeId() == ptype::Media)
            result = code;
    }
    View().DrawNow();
    return result;
}

int32_t CMainFrame::ApplyFieldValue(const TemplateFieldEntry& entry, const QString& value, const FieldTyping& typing)
{
    CPrimitive& field = *entry.object;
    if (auto* window = dynamic_cast<CWindow2D*>(&field); window && CRemoteFieldWalk::IsTextWindowField(field))
        return ApplyTypedValue(*window, value, typing);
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
        return ApplyTextureValue(field, entry.handle, value);
    }
}

// The value is typed into the window key by key, as an operator types it:
// the window's colour and font go back to its defaults first, and the
// embedded commands act where they stand in the text (a colour or font key
// changes what is typed after it).
int32_t CMainFrame::ApplyTypedValue(CWindow2D& window, const QString& value, const FieldTyping& typing)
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
    const bool doubleByte = typing.singleByte && m_preferences->Get(PrefInt::UnicodeOnly) == 0;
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
            for (const QChar typedChar : TypedCharacters(typed.text[at].unicode(), typing))
                text.OnChar2DCG(typedChar.unicode());
    }
    window.MarkContentChanged();
    CNode* node = window.GetOwnerNode();
    if (CSceneGraph* scene = window.GetSceneGraph(); scene && node)
        scene->QueueName(node->GetNodeName());
    return result;
}

// What the key of a printable character on the US layout types on the
// active layout. A wide character above the single-byte range is typed as
// it stands: converting its low byte alone would type another character.
QString CMainFrame::TypedCharacters(char16_t character, const FieldTyping& typing)
{
    const bool convertible = character >= kFirstPrintable && character != kDelete &&
                             (character <= kLastConverted || typing.singleByte);
    QString typed;
    if (!typing.keyStrokes || !convertible || !CharToVirtualKey(character, &typed) || typed.isEmpty())
        return QString(QChar(character));
    return typed;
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

int32_t CMainFrame::ApplyTextureValue(CPrimitive& object, void* handle, const QString& value)
{
    QString name = value.trimmed();
    if (name.isEmpty())
        return 0;
    CLogger& log = CLogger::Instance();
    const QString field = TextureFieldName(object, handle);
    if (!ResolveAssetPath(name, IsMovieName(name) ? QStringLiteral("MOVIES") : QStringLiteral("IMAGES"))) {
        orvia::ServiceOrDefault<CMissingImageList>().Update(value.trimmed(), false);
        log.Log(7, "Automation", "Texture Update FAILED to '%s' : %s was not found", field.toUtf8().constData(),
                value.trimmed().toUtf8().constData());
        return vexlan::kBitmapNotFound;
    }
    if (handle) {
        // The layer is looked for again: one the object no longer has takes nothing.
        int32_t surface = 0;
        void* layer = object.GetNextTexture(nullptr, &surface, kEveryLayer, nullptr);
        while (layer && layer != handle)
            layer = object.GetNextTexture(layer, &surface, kEveryLayer, nullptr);
        if (!layer)
            return vexlan::kBadFieldNumber;
        // A file that does not load leaves the layer as it was.
        if (!object.SetTextureImage(layer, surface, name))
            return vexlan::kBitmapFailed;
        log.Log(1, "Automation", "Texture Update to '%s' : %s", field.toUtf8().constData(), name.toUtf8().constData());
        QueueNodeName(object);
        return 0;
    }
    if (IObjectMediaUpdates* updates = Service<IObjectMediaUpdates>())
        return updates->UpdateTexture(object, name);
    // 3D and plug-in objects (and their texture setters) are not built yet.
    log.Log(3, "Automation", "Texture Update to '%s' : %s is not applied (the object takes no texture)",
            field.toUtf8().constData(), name.toUtf8().constData());
    return vexlan::kBadFieldNumber;
}

} // namespace orvia
