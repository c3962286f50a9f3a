#pragma once

// What the scene's membership code (AddLink, RemoveNode, the clear) and its
// scene-wide passes ask of primitives beyond the primitive base, in roles
// that the owning subsystems implement next to CPrimitive: the text window
// (its links and embedded nodes), clips, media and the data object. The
// scene finds a role with a dynamic_cast; a primitive without the role is
// treated as the role's comments say. Cameras and lights have their own
// roles (CameraRole.h, LightRole.h).
//
// Implemented by: the text windows (src/text/window/Window2D.h), the clip and media
// primitives (src/scene/primitive/ClipPrimitive.h, src/media/movie/MoviePrimitive.h)
// and the other objects that take a role

#include <cstdint>

#include <QString>

class CAnimationState;
class CNode;
class CNodeList;
class CPrimitive;

namespace orvia {

// A text window (render-pass mask 16): text, crawl, roll, clock, timer,
// type-on and spline windows. Without the role a text window has no links,
// no embedded nodes and kind 0.
class ITextWindowSceneRole
{
public:
    // Window kinds.
    enum Kind : int32_t {
        kText = 0, kCrawl = 1, kRoll = 2, kClock = 3, kTimerUp = 4, kTimerDown = 5, kTypeOn = 6, kSpline = 7
    };

    virtual ~ITextWindowSceneRole() = default;

    virtual int32_t GetWindowKind() const = 0;
    // Brings the window's embedded primitives up to date (before their
    // nodes are collected).
    virtual void RefreshLinks() = 0;
    // The embedded-node flag: the window's embedded nodes belong to the
    // scene and join or leave it with the window.
    virtual bool HasEmbeddedNodes() const = 0;
    // Appends the scene nodes of the window's embedded primitives. Mode 0
    // switches the window's advanced text effects off (the nodes collected
    // are the ones to remove), 1 collects the nodes that exist with the
    // effects on, 2 builds them for playout.
    virtual void CollectEmbeddedNodes(int32_t mode, CNodeList& list) = 0;
    // The window uses advanced text effects (its nodes are collected with
    // mode 1 when it joins a scene, so that joining keeps the setting).
    virtual bool UsesAdvancedEffects() const { return false; }
    // The node the window is linked to, or null; DropLink forgets it.
    virtual CNode* GetLinkedNode() const = 0;
    virtual void DropLink() = 0;
    // Out of (false) or into object-texture drawing.
    virtual void SetObjectTextureMode(bool on) = 0;
    // Publishes (true) or resets (false) the window's per-thread row data
    // that playout threads draw from.
    virtual void PublishRowData(bool publish) { (void)publish; }
    // The byte flag the play start and the canvas playback set.
    virtual void SetWindowsFlag(uint8_t value) = 0;
    // A clock or timer stops (its scene is cleared).
    virtual void Stop() = 0;
    // An object embedded in the window's text changes by itself while it
    // plays (a movie, a flipbook): the window's message is then not static,
    // though the window's own text may be.
    virtual bool PlaysEmbeddedMedia() const { return false; }
};

// A text window's text regions and templates as the scene's template
// look-ups see them. Region 0 holds the window's own text; every further
// region shows one template. Templates and elements are opaque handles of
// the window. Without the role a text window has one region, no templates
// and no named elements, and the region walks leave it alone.
class ITextWindowTemplateRole
{
public:
    virtual ~ITextWindowTemplateRole() = default;

    // The number of text regions (at least 1).
    virtual int32_t GetRegionCount() const = 0;
    // The template that region 1 .. count - 1 shows, or null.
    virtual void* GetRegionTemplate(int32_t region) const = 0;
    // The template's id; below 0 for a template without one.
    virtual int32_t GetTemplateId(const void* textTemplate) const = 0;
    // The display element of that name (exact), or null.
    virtual void* FindDisplayElement(const QString& name) const = 0;
    // The template element (element kind 8) whose template id is `templateId`, or null.
    virtual void* FindTemplateElement(int32_t templateId) const = 0;
    // The template element the window's caret is in (its active template), or null.
    virtual void* GetActiveTemplateElement() const = 0;
    // Forgets the per-thread row data of every region (before a play range).
    virtual void ResetThreadRows() = 0;
    // Shows or hides the scroll bars of the window's editing windows.
    virtual void ShowScrollBars(bool show) = 0;
    // The embedded-objects flag: the window's text holds embedded objects.
    virtual bool HasEmbeddedObjects() const = 0;
    // Lays the window's text out again.
    virtual void RebuildLayout() = 0;
};

// A primitive whose text is laid out in several regions (a 3D template, a
// movie's text): its multi-region word. Without the role the word is clear.
class IMultiRegionTextRole
{
public:
    virtual ~IMultiRegionTextRole() = default;

    virtual bool HasMultiRegionText() const = 0;
};

// A clip (type 14) as the scene's play start sees it: a clip that must not
// run on when its scene stops is stopped. Without the role nothing happens.
class IClipSceneRole
{
public:
    virtual ~IClipSceneRole() = default;

    virtual void StopAtEnd() = 0;
};

// A movie (type 27) or a flipbook (type 19) as the scene's media look-ups
// see it. Without the role a primitive plays nothing and has nothing to
// prepare.
class IMediaSceneRole
{
public:
    virtual ~IMediaSceneRole() = default;

    // The movie plays / the flipbook's playing flag is set.
    virtual bool IsPlaying() const = 0;
    // The movie is open / the flipbook is loaded.
    virtual bool IsReady() const = 0;
    // Prepares the frame for drawing; false when the media refuses it.
    virtual bool PrepareFrame(int32_t frame) = 0;
};

// A primitive whose picture follows time rather than the scene's keys (a
// clock or timer, type 16), as the scene's play updates see it. Without the
// role nothing happens.
class ILiveObjectSceneRole
{
public:
    virtual ~ILiveObjectSceneRole() = default;

    // The play's time reaches `frame`: at or above 0 the object counts the
    // output's time again from the next field it draws; -1 the play ended
    // and its time follows the system clock again.
    virtual void UpdateToFrame(int32_t frame) = 0;
    // Once per output frame, before the frame draws: the object brings what
    // it shows up to date. True when it shows a live value.
    virtual bool UpdateFrameObject() = 0;
};

// A primitive made at run time from another node's object (the audio clip
// an output makes from a movie's sound): it is made again whenever that
// object loads, so the scene stores neither its node nor its subtree, and
// it plays within that node's frames, so it never makes the scene longer.
// Without the role a node with a primitive is stored and counts.
class IRunTimeObjectSceneRole
{
public:
    virtual ~IRunTimeObjectSceneRole() = default;

    // The id of the node whose object this one was made from.
    virtual int32_t GetSourceNodeId() const = 0;
};

// An object that may play to its own end past a still scene's one frame (a
// flipbook set to play all its images): the scene's finished test asks it.
class IPlayToEndSceneRole
{
public:
    virtual ~IPlayToEndSceneRole() = default;

    // Whether the object is set to play to its own end.
    virtual bool PlaysToItsEnd() const = 0;
    // Whether it has played to its end at the scene's `frame`.
    virtual bool IsFinishedAt(int32_t frame) const = 0;
};

// A clock or timer (CClockTimer) as the scene's GPI check asks it: the GPI
// inputs its actions are bound to, against the inputs a global action
// already uses.
class IClockGpiSceneRole
{
public:
    virtual ~IClockGpiSceneRole() = default;

    // Reports the first binding whose GPI input also has a global assignment
    // ("Global GPI Conflict!"); true when one was reported. Nothing without
    // the GPI subsystem.
    virtual bool CheckGlobalGpiConflicts() = 0;
};

// A data object (DataObjectPrimitive): its preview of the data it shows.
class IDataObjectSceneRole
{
public:
    virtual ~IDataObjectSceneRole() = default;

    virtual bool Preview(bool on) = 0;
};

} // namespace orvia
