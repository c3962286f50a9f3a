#pragma once

// A font style of the asset browser was replaced by the style document's
// font and effects: the canvas's current scene gives every text that carries
// the style's text-change identifier the new font and effects (clocks and
// timers only when they carry it), and the edited text window is edited
// again.

class CMfcglView;
class EFFPAR;

namespace orvia {
struct LogFontA;
}

void ReplaceStyleFontInCanvas(CMfcglView& view, const EFFPAR& effects, const orvia::LogFontA& font);
