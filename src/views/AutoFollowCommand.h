#pragma once

// The canvas view's "Auto Follow/Size" command: shows the auto-follow tool
// window for the selected node of the canvas (views::IEditorToolWindows).

#include <cstdint>

class CMfcglView;

void ShowAutoFollowWindow(CMfcglView& view, uint32_t command);
