#include "app/WindowTable.h"

#include "document/commands/CommandIds.h"

namespace orvia {

std::vector<CWindowTableEntry> BuildWindowTable(WindowShownFlags& flags)
{
    auto entry = [](const char* key, bool* shown, const char* cls, const char* templ, uint32_t command, bool flag) {
        return CWindowTableEntry{QString::fromLatin1(key), shown, QString::fromLatin1(cls),
                                 QString::fromLatin1(templ), command, flag, nullptr};
    };
    return {
        entry("Canvas", &flags.canvas, "CMfcglView", "", cmd::ID_WINDOW_CANVASES, false),
        entry("Key Frame", &flags.keyframeGraph, "CGraphView", "", cmd::ID_WINDOW_KEYFRAME_GRAPH, false),
        entry("Time Line", &flags.timeline, "CTimelineView", "", cmd::ID_WINDOW_TIMELINE, false),
        entry("Scene Graph", &flags.sceneGraph, "CSceneView", "", cmd::ID_WINDOW_SCENE_GRAPH, false),
        entry("Scene Tree", &flags.sceneTree, "CAllScenesView", "", cmd::ID_WINDOW_SCENE_TREE, false),
        entry("Property Sheet", &flags.propertySheet, "CStyleView", "", cmd::ID_WINDOW_PROPERTIES, false),
        entry("Template Update", &flags.dummy, "CTemplateUpdateAllObjsView", "", cmd::ID_TEMPLATE_UPDATE, true),
        entry("Clip File", &flags.dummy, "CClipFileView", "", cmd::ID_CLIP_CONTROL_PANEL, false),
        entry("PlayList  1", &flags.playlist, "CPlayListView", "", cmd::ID_WINDOW_PLAYLIST, true),
        entry("Macros", &flags.dummy, "CMacroShotBox", "", cmd::ID_WINDOW_MACROS, false),
        entry("Template Properties", &flags.dummy, "CDialog", "2D Text Template", 232, true),
        entry("2D Object Properties", &flags.dummy, "CDialog", "2D Object Template", 299, true),
        entry("Conditional Transition", &flags.dummy, "CDialog", "Conditional Transition", 10122, true),
    };
}

} // namespace orvia
