#pragma once

// A change an automation client made in place to a scene (a texture, a
// colour, a text, a clock started) reaches air: when an output holds the
// scene on air, that output draws it again. An output keeps the frame of a
// still message once it is on air and draws nothing more of it, so without
// the request the change would only show at the next take.
//
// From another thread than the user-interface thread the request is handed
// to that thread (the output's play is started there); a scene gone by then
// is left alone.

class CNode;
class CPrimitive;
class CSceneGraph;

namespace orvia::automation {

void RedrawSceneOnAir(CSceneGraph* scene);
// The scene of the node, of the primitive's owner node.
void RedrawNodeOnAir(const CNode* node);
void RedrawPrimitiveOnAir(const CPrimitive* primitive);

} // namespace orvia::automation
