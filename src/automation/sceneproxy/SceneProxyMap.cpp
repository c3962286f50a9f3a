// The scene proxy's member table: the 116 entries in the order that gives
// them their ids, each built by its group's file (SceneProxyRows.h). Entry
// 73 is the default-value entry: a call with id 0 reaches Element (72).

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/MemberRows.h"
#include "automation/sceneproxy/SceneProxyRows.h"

#include <vector>

namespace orvia::automation {

namespace {

const std::vector<const char*>& SceneMemberOrder()
{
    static const std::vector<const char*> order = {
        "NodeCount", "Resolution", "Background", "FullScreen2DText", "EnableGuides",                 // 1
        "SafeTitle", "BackgroundVisible", "TwoDFrames", "ActiveObject", "StaticObjectCount",         // 6
        "CurrentFrame", "AnimationLength", "NativeResolution", "IsAnimation", "HasBackground",       // 11
        "Message", "EventCount", "FrameBuffer", "Index", "Name",                                     // 16
        "Filename", "Description", "SceneID", "Persistent", "Priority",                              // 21
        "ActiveTransition", "Select", "InsertObject", "Play", "Erase",                               // 26
        "ImportFile", "Refresh", "Exists", "SwapPriority", "UpdateDBLinkFields",                     // 31
        "CustomPrimitive", "IsOnOutput", "TransitionByName", "ActivateEvent", "Node",                // 36
        "ExportHTML", "Properties", "RestoreCanvas", "AddStaticObject", "EditStaticObject",          // 41
        "DeleteStaticObject", "StaticObject", "SelectedTemplate", "GetTemplate", "ProxyBasedPrimitive", // 46
        "NodesToStream", "StreamToNodes", "Group", "AddFlipbook", "AddClip",                         // 51
        "ElementFromGUID", "AddPause", "Copy", "Paste", "SetBackgroundRGBA",                         // 56
        "AddTransition", "Transition", "Transitions", "DeleteTransition", "Nodes",                   // 61
        "Template", "ToCanvas", "IsPaused", "ReleasePause", "AddLoop",                               // 66
        "Animating", "Element", "Element", "InTransfer", "SetEffects",                               // 71
        "ActivateTransitions", "ExportNodes", "Ungroup", "GroupByNames", "SuppressUpdates",          // 76
        "TakeState", "ActiveTransitionName", "HasFocus", "SaveKeyframeFile", "CopyTimeline",         // 81
        "PasteTimeline", "RulesManager", "EffectInHolderName", "EffectOutHolderName", "UpdateInHolderName", // 86
        "UpdateOutHolderName", "GetEffectInHolder", "GetEffectOutHolder", "GetUpdateInHolder", "GetUpdateOutHolder", // 91
        "Templates", "UseQuaternions", "Convergence", "InterocularDistance", "SurfaceFromGUID",      // 96
        "NewEvent", "MessageGUID", "SwapUpdatePriority", "ImportNodes", "MaskingMode",               // 101
        "GetSelectedNodes", "Finished", "StartCapture", "GetCapture", "EndCapture",                  // 106
        "CaptureOptions", "GetAutoSpacingGroup", "DeferUpdates", "GetParameterList", "Parameters",   // 111
        "ApplyAutoFollow",                                                                           // 116
    };
    return order;
}

CMemberRows SceneMemberRows()
{
    CMemberRows rows("CSceneProxy");
    AddSceneNodeRows(rows);
    AddScenePlayRows(rows);
    AddSceneIdentityRows(rows);
    AddSceneCanvasRows(rows);
    AddSceneCaptureRows(rows);
    AddSceneTemplateRows(rows);
    AddScenePropertyRows(rows);
    AddSceneCreationRows(rows);
    AddSceneStaticRows(rows);
    AddSceneCommandRows(rows);
    AddSceneTimelineRows(rows);
    AddSceneStreamRows(rows);
    AddSceneBackgroundRows(rows);
    AddSceneTransitionRows(rows);
    AddSceneHolderRows(rows);
    AddSceneEffectRows(rows);
    return rows;
}

} // namespace

const CDispatchMap& CSceneProxy::Map()
{
    static const CDispatchMap map = [] {
        CMemberRows rows = SceneMemberRows();
        CDispatchMap built = rows.Build(SceneMemberOrder());
        built.SetDefaultMember(QStringLiteral("Element"));
        return built;
    }();
    return map;
}

std::vector<QString> CSceneProxy::TableGaps()
{
    CMemberRows rows = SceneMemberRows();
    std::vector<QString> gaps = rows.Unplaced(SceneMemberOrder());
    rows.Build(SceneMemberOrder());
    for (const QString& missing : rows.Missing())
        gaps.push_back(missing);
    return gaps;
}

} // namespace orvia::automation
