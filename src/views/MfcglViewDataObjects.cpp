// The canvas view's data-object commands: "Update Data Object Fields" (every
// data object of the current scene reads its source again and gives its
// fields their values), "Data Object Parameters" (the parameters dialog on
// the current scene's message parameters, then the application's parameters
// are saved) and a data object's "Data Object Properties". The dialog's failures are logged and never reach the operator
// as an error of the command.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "objects2d/data/DataObjectPrimitive.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/ParameterList.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/ports/DataObjectParameters.h"

#include <exception>

namespace {

// The level and channel of the data-object commands' log lines.
constexpr int32_t kDataObjectLogLevel = 15;
constexpr const char* kDataObjectLogChannel = "Main";

} // namespace

void CMfcglViewCommands::OnUpdateDataObjectFields(CMfcglView& view)
{
    CSceneGraph* scene = view.GetCurrentScene();
    if (!scene || !view.m_state->document)
        return;
    // The objects' fields may be 3D text, built on the view's context.
    if (!view.IsContextCurrent())
        view.MakeCurrent();
    scene->RefreshDataObjects();
    view.m_state->document->UpdateAllViews(nullptr, orvia::hint::kSelectNode, nullptr);
    view.RecordCommand(orvia::cmd::ID_UPDATE_DATA_OBJECT_FIELDS);
}

void CMfcglViewCommands::OnDataObjectParameters(CMfcglView& view)
{
    auto* dialog = orvia::Service<orvia::views::IDataObjectParameters>();
    CSceneGraph* scene = view.GetCurrentScene();
    orvia::IParameterList* list = scene ? scene->GetParameterList() : nullptr;
    if (!dialog || !list)
        return;
    bool accepted = false;
    try {
        accepted = dialog->EditParameters(*list, &view);
    } catch (const std::exception&) {
        CLogger::Instance().Log(kDataObjectLogLevel, kDataObjectLogChannel,
                                "Exception closing Data Object Parameters Dialog");
    } catch (...) {
        CLogger::Instance().Log(kDataObjectLogLevel, kDataObjectLogChannel,
                                "Exception closing Data Object Parameters Dialog");
    }
    // The scene keeps its edited list with the message.
    if (accepted) {
        scene->StoreParameterList();
        if (view.m_state->document)
            view.m_state->document->SetModified(true);
    }
    QString file;
    if (!dialog->SaveApplicationParameters(&file))
        CLogger::Instance().Log(kDataObjectLogLevel, kDataObjectLogChannel, "Failed to Save Application Parameters to %s",
                                file.toUtf8().constData());
}

// Both need the data provider (its parameter lists installed at start-up);
// the dialog needs its window as well, the update a data object in the
// current scene.
void CMfcglViewCommands::OnUpdateDataObjectCommand(CMfcglView& view, uint32_t command, orvia::cmd::CommandState& state)
{
    state.enabled = orvia::Service<orvia::IParameterListFactory>() != nullptr;
    if (command == orvia::cmd::ID_DATA_OBJECT_PARAMETERS)
        state.enabled = state.enabled && orvia::Service<orvia::views::IDataObjectParameters>() != nullptr;
    if (command == orvia::cmd::ID_UPDATE_DATA_OBJECT_FIELDS) {
        const CSceneGraph* scene = view.GetCurrentScene();
        state.enabled = state.enabled && scene &&
                        scene->FindNodeByPrimitiveId(orvia::ptype::DataObject, nullptr, nullptr) != nullptr;
    }
}

// "Data Object Properties" on a data object's menu: the object gathers the
// elements it updates again, then its source's set-up opens on the source
// it has; a source chosen there is previewed at once.
void CMfcglViewCommands::OnDataObjectProperties(CMfcglView& view)
{
    CNode* node = view.m_state->document ? view.m_state->document->GetSelectedNode() : nullptr;
    auto* data = node ? dynamic_cast<DataObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!data || orvia::Failed(data->RefreshTargets()))
        return;
    if (orvia::Failed(data->OpenDataSource()))
        return;
    if (!view.IsContextCurrent())
        view.MakeCurrent();
    data->Preview(true);
    view.m_state->InvalidateWhole();
}
