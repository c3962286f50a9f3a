#pragma once

// CGLCmdList: recorded drawing calls (CGLCmd) in recording order, replayed on
// a CGL as a second, alpha-only pass.
//
// The list owns its commands; entries may be null (a command that could not
// be allocated while recording: that call is simply missing from the replay).
//
// Execute(target) draws the recorded calls again into the alpha channel only:
//   1. detaches itself from the target (CommandList(nullptr)), so the
//      replayed calls are not recorded again;
//   2. reads the target's blend factors (BlendFunc(unsigned*, unsigned*));
//   3. BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE), ColorMask(false, false,
//      false, true);
//   4. executes every non-null command in order;
//   5. restores the blend factors read in step 2 and sets ColorMask(true,
//      true, true, true) (all channels, whatever the mask was before);
//   6. attaches itself to the target again (CommandList(this)).
// The blend enable state is not touched. A null target does nothing.

#include <list>

class CGL;
class CGLCmd;

class CGLCmdList : public std::list<CGLCmd*>
{
public:
    CGLCmdList() = default;
    // Destroys the commands (Clear).
    virtual ~CGLCmdList();
    CGLCmdList(const CGLCmdList&) = delete;
    CGLCmdList& operator=(const CGLCmdList&) = delete;

    // Destroys every command (null entries are skipped) and empties the list.
    virtual void Clear();
    // Appends the command, also a null one; the list takes ownership.
    virtual void Add(CGLCmd* command);
    // Replays the list on `target` as an alpha-only pass (see above).
    virtual void Execute(CGL* target);
};
