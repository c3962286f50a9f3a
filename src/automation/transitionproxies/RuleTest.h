#pragma once

// The test of one rule of a rule set against the scenes on the outputs,
// without its responses (the rule-set object's TestRule): for every frame
// buffer, the rule is tested once with no output scene when the buffer
// plays none, else once with each scene it plays that is not updating out.
// A test fails without a rule at the position, on a buffer other than the
// current one unless the rule evaluates on all buffers, for a network rule
// (its peers decide it) and for a disabled rule; otherwise it succeeds when
// the rule's conditions hold and the rule stops on its response. True when
// any test succeeded; false without a frame-buffer manager.

#include <cstdint>

class CTransitionRulesMgr;

namespace orvia::automation {

bool TestRuleOnOutputs(CTransitionRulesMgr& rules, int32_t position);

} // namespace orvia::automation
