#pragma once

// The cut effects a play chose for a frame buffer: an automation client's
// effect objects, handed to the buffer for one play. The buffer draws them
// as its current pair (CFrameBuffer::GetCutEffectIn, GetEffectOutFor); the
// effects belong to their makers and to the buffer together, so the maker
// may let go of one while the buffer still draws it, and the buffer keeps
// it until a play chooses again or the buffer goes.
//
// A play that chose an effect in also asks the take it starts to bring the
// message on air by it; any other take from the canvas puts its message on
// air at once.

#include <cstdint>
#include <memory>

namespace orvia {

class CFrameBuffer;
class IOutputCutEffect;

// Makes `in` and `out` the buffer's current pair for its next take and
// prepares them on it (CFrameBuffer::SetupEffect); a null one leaves the
// buffer's default of that direction to run. Replaced between frames. The
// transition's length in frames.
int32_t ChoosePlayEffects(CFrameBuffer& buffer, std::shared_ptr<IOutputCutEffect> in,
                          std::shared_ptr<IOutputCutEffect> out);
// The buffer's current outgoing effect, for the message a take brings on
// air to keep as its own (CPlayItem::AdoptEffectOut): the message leaves by
// it later, whatever the buffer's next take chooses. The buffer has no
// current outgoing effect afterwards (its default runs for the next take).
// Null when it had none.
std::shared_ptr<IOutputCutEffect> TakeCurrentEffectOut(CFrameBuffer& buffer);
// Asks the buffer's next take from the canvas to bring its message on air
// by the buffer's effect in (off withdraws the request: the play that
// asked withdraws it once the main frame has answered, so a refused play
// leaves none behind).
void RequestTakeByEffectIn(const CFrameBuffer& buffer, bool on);
// Whether the take was asked to; the take consumes the request.
bool TakeRequestByEffectIn(const CFrameBuffer& buffer);
// Lets go of the buffer's chosen effects and request (the buffer's
// destructor, once its plays have ended).
void PlayEffectsDied(const CFrameBuffer& buffer);

} // namespace orvia
