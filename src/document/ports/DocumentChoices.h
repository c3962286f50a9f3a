#pragma once

// IDocumentDialogs: the canvas document's own dialogs (the undo and redo
// lists, the choice of the output to swap with, Save As, the record
// dialog, the erase dialog and the file dialogs of the keyframe files). The
// user interface installs them as a service; without it every dialog is
// cancelled, except the erase dialog: a program without windows answers it
// with its default (the document takes the selection as the dialog opens).

#include "document/EraseSelection.h"
#include "document/export/AnimationSaveParams.h"
#include "document/export/ExportFileTypes.h"
#include "platform/services/ServiceSlot.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace orvia {

// What the "Save Animation" dialog starts with: the document and the
// canvas as they stand.
struct SaveAsSetup
{
    QString currentPath;  // the document's file ("" untitled)
    QString title;        // the document's title (a message number, or a name)
    QString folder;       // the message folder, where a first export opens
    bool alphanumeric = false; // messages go by name, not by number
    bool automated = false;    // an automation client drives the program
    int32_t currentFrame = 0;
    int32_t animationEndFrame = 0; // the last frame of the animation
    int32_t width = 0;             // the current frame buffer's picture
    int32_t height = 0;
    int32_t transformCount = 0;          // the scene's transforms
    int32_t activeTransformEndFrame = 0; // the last frame of the active one
};

// What the Save As dialog gave.
struct SaveAsChoice
{
    enum Format : int32_t
    {
        kMessage = 0, // ".orv"
        kEffects = 1, // ".efx"
        kExport = 2,  // an image or movie export format
    };
    bool accepted = false;
    // The dialog itself failed (not a cancel).
    bool dialogError = false;
    QString path;
    Format format = kMessage;
    // The dialog asked before overwriting already.
    bool overwriteAsked = false;
    // The frames an export writes (inclusive; -1: from the first frame, to
    // the last frame of the scene).
    int32_t firstFrame = -1;
    int32_t lastFrame = -1;
    // "Save Animation" fills the export itself: the row of the export
    // file-type table chosen (found by the typed extension for "All
    // Files") and the request for the export engine (its path without the
    // extension). Without it the document makes the export of the path.
    bool hasRequest = false;
    ExportFileType row;
    AnimationSaveParams request;
};

// What the record dialog starts with.
struct RecordDialogSetup
{
    QString path;
    int32_t number = 0;
    bool alternate = false;
    // The target selected at first (19 template data, 21 message with options).
    int32_t startKind = 21;
    // Bit k set: target kind k can be chosen (its object exists).
    uint32_t enabledTargets = 0;
    bool IsEnabled(int32_t kind) const { return kind >= 0 && kind < 32 && (enabledTargets >> kind & 1u) != 0; }
    // The scene's embedded macro (the "Message, With Options" target may change it).
    QString macro;
    // The recording plug-ins of slots 1 to 6 (kinds 13 to 18), in slot order.
    std::vector<QString> pluginNames;
};

// What the record dialog gave.
struct RecordChoice
{
    bool accepted = false;
    // The target kind (0-2 text, 3 ".kyf", 4 ".efx", 5 ".ccf", 6 clocks and
    // timers, 7 macros, 9 playlist, 10 scene tree, 11 squeezeback, 13-18
    // plug-ins, 19 template data, 20 default effects, 21 message with options).
    int32_t kind = -1;
    QString path;
    // Message with options: the preload frame (-1 keeps it) and the embedded macro.
    int32_t preloadFrame = -1;
    bool storeMacro = false;
    QString macro;
};

// A file chosen with the system's open or save dialog.
struct FileChoiceRequest
{
    bool save = false;
    QString title;
    // One filter: "Keyframe file (*.kyf)".
    QString filter;
    // Added to a chosen name without extension ("kyf", no dot).
    QString defaultExtension;
    // The folder the dialog opens in.
    QString folder;
};

// What the erase dialog starts with.
struct EraseDialogSetup
{
    // The document's choice of the last Erase.
    CEraseSelection selection;
    // The canvas view has an active 2D text window.
    bool textWindowSelected = false;
    // The current frame buffer is a device output: "Frame Buffers" can be chosen.
    bool frameBuffersEnabled = false;
};

// What the erase dialog gave.
struct EraseChoice
{
    bool accepted = false;
    CEraseSelection selection;
};

class IDocumentDialogs
{
public:
    virtual ~IDocumentDialogs() = default;
    // The undo (or redo) list: the event names, nearest first; the number
    // of steps the operator chose (0: cancelled).
    virtual int32_t ChooseUndoSteps(const QStringList& events, bool redo)
    {
        (void)events;
        (void)redo;
        return 0;
    }
    // One of the candidate channel numbers; -1 when cancelled.
    virtual int32_t ChooseSwapOutput(const std::vector<int32_t>& candidates)
    {
        (void)candidates;
        return -1;
    }
    virtual SaveAsChoice ChooseSaveAs(const QString& currentPath)
    {
        (void)currentPath;
        return {};
    }
    // Save As with what the dialog shows of the canvas ("Save Animation").
    virtual SaveAsChoice ChooseSaveAnimation(const SaveAsSetup& setup) { return ChooseSaveAs(setup.currentPath); }
    virtual RecordChoice ChooseRecordTarget(const RecordDialogSetup& setup)
    {
        (void)setup;
        return {};
    }
    // The erase dialog (not accepted when cancelled).
    virtual EraseChoice ChooseErase(const EraseDialogSetup& setup)
    {
        return {false, setup.selection};
    }
    // The chosen file's path; empty when cancelled. A save dialog has asked
    // before overwriting.
    virtual QString ChooseFile(const FileChoiceRequest& request)
    {
        (void)request;
        return {};
    }
};

} // namespace orvia
