// CMainFrame's remote object updates, served on the user-interface thread:
// the U command's update of an object of a message on air or on the
// canvas (UWM_SET_FIELD_TEXT, the updates by object name and
// UWM_UPDATE_OBJECT), the effect record of the V effect commands
// (UWM_EFFECT), the device values of V 8 (UWM_DEVICE_VALUES) and the remote
// "Render scene to output" (UWM_REMOTE_RENDER_TO_OUTPUT).
//
// The U command names a message (a play item by file name or name, the
// active item of a frame buffer, or a frame buffer's current scene) and a
// field number; the field is the message's field of that number in the
// order of the field parse (CRemoteFieldWalk; 0 and 1 both the first). By
// its mode the field's object takes:
//   none  the text, as a text window's new text;
//   B     an image file ("Images" folder), as a 2D image's picture (one on
//         the canvas through the canvas view); refused with 0x8011 (not a command id) while its
//         message plays;
//   M     a movie file, through the canvas view's movie update;
//   T     a 3D template's text, P a texture file (once the file was
//         found): through the subsystems' port (ports/ObjectMediaUpdates.h);
//   N     an update record (region, source, operation, data) for the
//         object's update operation; a file the record names must be a
//         plain file.
// A message or field that is not there, or of another kind, is 0x41D4.

#include "mainframe/MainFrame.h"

#include "document/TimelineDoc.h"
#include "mainframe/RemoteFieldWalk.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "mainframe/ports/ObjectMediaUpdates.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/HResult.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "platform/messaging/Messaging.h"
#include "remote/VLErrors.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <iterator>

#include <QFileInfo>

namespace orvia {

namespace {

// The update record's source values: the data is text, or names a file.
constexpr int32_t kSourceText = 1;
constexpr int32_t kSourceFile = 2;

QString NameOf(const CPrimitive& primitive)
{
    const CNode* node = primitive.GetOwnerNode();
    return node ? node->GetNodeName() : QString();
}

CSceneGraph* SceneOfItem(CSceneManager* manager, const QString& name)
{
    if (!manager)
        return nullptr;
    CPlayItem* item = manager->FindItemByFileName(name);
    if (!item)
        item = manager->FindItemByName(name);
    return item ? item->GetScene() : nullptr;
}

CSceneGraph* SceneInBuffer(CFrameBuffer& buffer, const QString& target)
{
    if (target.size() > 1 && target.startsWith(QLatin1Char('@'))) {
        const QString name = target.mid(1);
        if (CSceneGraph* scene = SceneOfItem(buffer.GetOutputSceneManager(), name))
            return scene;
        return SceneOfItem(buffer.GetCanvasSceneManager(), name);
    }
    if (target == QLatin1String("@")) {
        CSceneManager* output = buffer.GetOutputSceneManager();
        CPlayItem* item = output ? output->GetActiveItem() : nullptr;
        return item ? item->GetScene() : nullptr;
    }
    return buffer.GetScene();
}

} // namespace

CSceneGraph* CMainFrame::FindUpdateScene(const std::string& target)
{
    CTimelineDoc* document = Document();
    IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (!manager)
        return nullptr;
    const QString name = QString::fromUtf8(target.c_str()).trimmed();
    const int32_t current = manager->GetCurrentNumber();
    std::vector<int32_t> order{current};
    for (int32_t number = 0; number < manager->GetCount(); ++number)
        if (number != current)
            order.push_back(number);
    for (const int32_t number : order) {
        auto* buffer = dynamic_cast<CFrameBuffer*>(manager->GetFrameBuffer(number));
        if (CSceneGraph* scene = buffer ? SceneInBuffer(*buffer, name) : nullptr)
            return scene;
    }
    return nullptr;
}

CPrimitive* CMainFrame::UpdateField(CSceneGraph& scene, int32_t number) const
{
    const std::vector<CPrimitive*> fields = CRemoteFieldWalk::Collect(scene, m_preferences->VlOrder());
    const size_t index = number <= 1 ? 0 : static_cast<size_t>(number - 1);
    return index < fields.size() ? fields[index] : nullptr;
}

int32_t CMainFrame::OnObjectUpdate(uint32_t message, const RemoteTextUpdate& update)
{
    CSceneGraph* scene = FindUpdateScene(update.target);
    CPrimitive* field = scene ? UpdateField(*scene, update.field) : nullptr;
    const QString text = QString::fromUtf16(update.text.data(), static_cast<qsizetype>(update.text.size()));
    CLogger& log = CLogger::Instance();
    if (!field) {
        log.Log(3, "Automation", "Update of field %d of \"%s\": no such field", update.field, update.target.c_str());
        return vexlan::kBadFieldNumber;
    }
    switch (message) {
    case msg::UWM_SET_FIELD_TEXT: {
        auto* window = dynamic_cast<CWindow2D*>(field);
        if (!window || !CRemoteFieldWalk::IsTextWindowField(*field))
            return vexlan::kBadFieldNumber;
        if (window->UpdatePlainText(-1, CWindow2D::kUpdateReplace, text) != S_OK)
            return vexlan::kBadFieldNumber;
        // A template update: the rules of the scenes on output decide again.
        if (CTimelineDoc* document = Document())
            document->EvaluateUpdateRules();
        return 0;
    }
    case msg::UWM_UPDATE_BITMAP:
        // An image of the canvas is the canvas view's to update.
        if (Service<ICanvasView>() && Document() && scene == Document()->GetCurrentScene())
            return View().OnObjectUpdate(message, NameOf(*field), text);
        return UpdateBitmap(*field, text);
    case msg::UWM_UPDATE_TEXTURE:
        return UpdateTexture(*field, text);
    case msg::UWM_UPDATE_OBJECT:
        return UpdateObject(*field, update);
    case msg::UWM_UPDATE_MOVIE_BY_NAME:
        return View().UpdateMovie(*field, text);
    default:
        if (IObjectMediaUpdates* updates = Service<IObjectMediaUpdates>())
            return updates->SetTemplateText(*field, text);
        log.Log(3, "Automation", "\"%s\" takes no 3D template text \"%s\" (no 3D template)",
                NameOf(*field).toUtf8().constData(), text.toUtf8().constData());
        return vexlan::kBadFieldNumber;
    }
}

int32_t CMainFrame::UpdateBitmap(CPrimitive& field, const QString& file)
{
    if (field.GetTypeId() != ptype::Image2D)
        return vexlan::kBadFieldNumber;
    CSceneGraph* scene = field.GetSceneGraph();
    if (scene && scene->IsRunning()) {
        ShowStatusMessage(QStringLiteral("Cannot update bitmap while playing to preview"));
        return vexlan::kAnimating;
    }
    const QString name = file.startsWith(QLatin1Char('[')) && file.size() >= 2 ? file.mid(1, file.size() - 2) : file;
    if (name.isEmpty() || name == QLatin1String("-") || name == QLatin1String(" "))
        return vexlan::kBitmapNotFound;
    const int32_t code = UpdateImageObject(&field, name);
    if (code == 0)
        View().DrawNow();
    return code == 0 ? 0 : vexlan::kBitmapNotFound;
}

int32_t CMainFrame::UpdateTexture(CPrimitive& field, const QString& file)
{
    QString path = file;
    if (!ResolveAssetPath(path, QStringLiteral("IMAGES")) || file.trimmed().isEmpty())
        return vexlan::kBitmapNotFound;
    if (IObjectMediaUpdates* updates = Service<IObjectMediaUpdates>())
        return updates->UpdateTexture(field, path);
    CLogger::Instance().Log(3, "Automation", "\"%s\" takes no texture %s (no textured object)",
                            NameOf(field).toUtf8().constData(), path.toUtf8().constData());
    return vexlan::kBadFieldNumber;
}

// The update record goes to the object's update operation; the answer is
// its result. A file named by the record is read only when it is a plain file.
int32_t CMainFrame::UpdateObject(CPrimitive& field, const RemoteTextUpdate& update)
{
    const QString text = QString::fromUtf16(update.text.data(), static_cast<qsizetype>(update.text.size()));
    auto* window = dynamic_cast<CWindow2D*>(&field);
    if (update.direction == kSourceText && window)
        return window->UpdatePlainText(update.number, update.anchor, text);
    std::string data = text.toUtf8().toStdString();
    if (update.direction == kSourceFile && !QFileInfo(text).isFile()) {
        CLogger::Instance().Log(3, "Automation", "Update of \"%s\": %s is not a file",
                                NameOf(field).toUtf8().constData(), data.c_str());
        return E_INVALIDARG;
    }
    // The canvas view updates an object of its scenes, so that the canvas
    // shows the change (or a scene elsewhere refreshes itself).
    if (ICanvasView* view = Service<ICanvasView>(); view && field.GetOwnerNode()) {
        if (const std::optional<int32_t> result =
                view->UpdateObject(*field.GetOwnerNode(), update.number, update.direction, update.anchor, data))
            return *result;
    }
    return field.Update(update.number, update.direction, update.anchor, data.data());
}

int32_t CMainFrame::OnEffect(const RemoteEffectRecord& record)
{
    // The effect kinds have no meaning on this main frame: the record is
    // taken and freed, as the operator's effect choice is not built.
    CLogger::Instance().Log(1, "VLStatus", "Effect record for FB%d: kind %d, first value %d, flag %d, mode %d",
                            record.frameBuffer, record.kind, record.firstValue, record.flag ? 1 : 0, record.mode);
    return 0;
}

// The values go on to the frame buffer's device through the plug-in host's
// deferred events; neither is built, so the record is logged and freed.
int32_t CMainFrame::OnDeviceValues(const RemoteDeviceValues& values)
{
    IMainFramePlugins* plugins = Service<IMainFramePlugins>();
    if (!plugins) {
        CLogger::Instance().Log(3, "VLStatus", "Device values for FB%d: count %d, %d values (no plugin takes them)",
                                values.frameBuffer, values.count, static_cast<int32_t>(values.values.size()));
        return 1;
    }
    IMainFramePlugins::InsertRecord record{};
    record[0] = values.frameBuffer;
    record[1] = values.count;
    std::copy(std::begin(values.numbers), std::end(values.numbers), record.begin() + 2);
    // The record holds at most its own room of values, whatever the sender gave.
    const size_t count = std::min(values.values.size(), IMainFramePlugins::kInsertMostValues);
    record[6] = static_cast<int32_t>(count);
    std::copy_n(values.values.begin(), count, record.begin() + IMainFramePlugins::kInsertFirstValue);
    plugins->FireVLAdpInsert(record);
    return 1;
}

int32_t CMainFrame::OnRemoteRenderToOutput()
{
    if (!Document())
        return 0;
    const bool live = View().IsLive();
    PostMessage(Receiver(), msg::WM_COMMAND, cmd::ID_RENDER_SCENE_TO_OUTPUT, 0, nullptr);
    return live ? 1 : 0;
}

} // namespace orvia
