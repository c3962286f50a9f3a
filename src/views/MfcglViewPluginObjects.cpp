// The canvas view's insert of a plug-in object by its library's object
// name (the automation's ImportFile with type 20, "ot3DPlugin"): a new node
// named after the kind, its parameters set up by the library, placed on
// the grid and selected, recorded as the script line that makes it again;
// and Add a 3D Primitive, which asks the object picker for the kind.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "views/ports/PluginObjects.h"

bool CMfcglViewCommands::ImportPluginObject(CMfcglView& view, const QString& objectName)
{
    orvia::views::IPluginObjects* objects = orvia::Service<orvia::views::IPluginObjects>();
    CSceneGraph* scene = view.GetCurrentScene();
    if (!objects || !scene)
        return false;
    const bool wasCurrent = view.IsContextCurrent();
    if (view.m_pContext)
        view.EnsureContextCurrent();
    CNode* node = objects->MakePluginObject(*scene, objectName);
    if (!wasCurrent && view.IsContextCurrent())
        view.ReleaseContext(true);
    if (!node) {
        CLogger::Instance().Log(3, "Main", "No object library offers \"%s\"", objectName.toUtf8().constData());
        return false;
    }
    if (scene->AddLink(node, nullptr, -1, true) < 0)
        return false;
    view.SnapNodeToGrid(node);
    if (CTimelineDoc* document = view.m_state->document)
        document->SelectNode(node, true, false, false, scene);
    view.m_state->InvalidateWhole();
    orvia::RecordMacroLine(
        QStringLiteral("ActiveCanvas.Scene.ImportFile ot3DPlugin, %1").arg(orvia::VBScriptString(objectName)));
    return true;
}

bool CMfcglViewCommands::InsertPluginObject(CMfcglView& view)
{
    orvia::views::IPluginObjectPicker* picker = orvia::Service<orvia::views::IPluginObjectPicker>();
    if (!picker)
        return false;
    const QString objectName = picker->ChooseObjectName(&view);
    return !objectName.isEmpty() && ImportPluginObject(view, objectName);
}
