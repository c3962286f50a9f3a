#include "app/WindowTable.h"

namespace orvia {

std::vector<CWindowTableEntry> BuildWindowTable(WindowShownFlags& flags)
{
    auto entry = [](const char* key, bool* shown, const char* cls, const char* templ, uint32_t command, bool flag) {
        return CWindowTableEntry{QString::fromLatin1(key), shown, QString::fromLatin1(cls),
                                 QString::fromLatin1(templ), command, flag};
    };
    return {
        entry("Canvas", &flags.canvas, "CMfcglView", "", 32926, false),
        entry("Key Frame", &flags.keyframeGraph, "CGraphView", "", 32915, false),
        entry("Time Line", &flags.timeline, "CTimelineView", "", 32891, false),
        entry("Scene Graph", &flags.sceneGraph, "CSceneView", "", 32934, false),
        entry("Scene Tree", &flags.sceneTree, "CAllScenesView", "", 32950, false),
        entry("Property Sheet", &flags.propertySheet, "CStyleView", "", 32935, false),
        entry("Template Update", &flags.dummy, "CTemplateUpdateView", "", 33249, true),
        entry("Clip File", &flags.dummy, "CClipFileView", "", 33160, false),
        entry("PlayList  1", &flags.playlist, "CPlayListView", "", 32886, true),
        entry("Macros", &flags.dummy, "CMacroShotBox", "", 33300, false),
        entry("Template Properties", &flags.dummy, "CDialog", "2D Text Template", 232, true),
        entry("2D Object Properties", &flags.dummy, "CDialog", "2D Object Template", 299, true),
        entry("Conditional Transition", &flags.dummy, "CDialog", "Conditional Transition", 10122, true),
    };
}

} // namespace orvia
