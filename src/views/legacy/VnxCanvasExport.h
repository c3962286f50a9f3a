#pragma once

// ExportVaranoxMessage: the text windows of a canvas scene as a message file
// of the legacy character generator Varanox! (docs/formats/legacy-message.md).
// The first text window carrying legacy fonts or a legacy palette is the
// reference window (its fonts and palette are the message's); every text
// window lays its rows into the page's 24 row slots, its characters of
// legacy fonts into the cells, its templates into the tabs; a window with a
// background adds a picture of the canvas.
//
// Errors before the file is written go to the host (unless warnings are
// ignored) and nothing is written; a write that fails, any part of it,
// reports "Error writing output file" and the export answers false.
// Over-full pages never fail: what does not fit is left out and warned of.

#include "gl/CS.h"
#include "views/legacy/VnxMessage.h"
#include "views/legacy/VnxPalette.h"
#include "views/legacy/VnxPageBuilder.h"

#include <QString>
#include <QStringList>

#include <array>

class CLegacyRowBased;
class CSceneGraph;
class CWindow2D;

namespace orvia::legacy {

class CVnxFontSet;

// What the export asks of the canvas view and the main frame.
class IVnxExportHost
{
public:
    virtual ~IVnxExportHost() = default;
    // The canvas at `width` x `height` without the window's text, rows from
    // the top, each pixel R, G, B, A; false when it cannot be drawn.
    virtual bool CapturePicture(CWindow2D& window, int32_t width, int32_t height, std::vector<uint8_t>* rgba) = 0;
    // "Would you like to use the current Varanox! palette for export?"
    virtual bool AskUseLegacyPalette(const QString& question) = 0;
    // A warning of the export (to the main window's warning dialog).
    virtual void Warn(const QString& text) = 0;
    // An error box.
    virtual void ShowError(const QString& text) = 0;
};

struct VnxExportSettings
{
    CS canvas;
    // The safe-title rectangle in canvas pixels.
    float safeLeft = 0.0f;
    float safeTop = 0.0f;
    float safeWidth = 0.0f;
    float safeHeight = 0.0f;
    // The system's palette entries 0..7 (face, second).
    std::array<VnxColourPair, kVnxPaletteBlocks> systemPalette{};
    // The "VnxYOffset" setting: 0 takes 20, or 33 on a page of more than 486 lines.
    int32_t yOffset = 0;
    // "Skip Warnings" or the main frame's quiet mode.
    bool ignoreWarnings = false;
};

// The message of the scene (no file); none, with the reason in *error, when
// the scene has no text window of legacy fonts or palette.
std::optional<VnxMessage> BuildVnxMessage(CSceneGraph* scene, const QString& title, const VnxExportSettings& settings,
                                          const CVnxFontSet* fonts, IVnxExportHost& host, VnxPageWarnings* warnings,
                                          QString* error);

// `title` gains a leading blank when not empty (the caller's string changes).
bool ExportVaranoxMessage(const QString& path, QString& title, CSceneGraph* scene, const VnxExportSettings& settings,
                          const CVnxFontSet* fonts, IVnxExportHost& host);

// The page's flag word (0x8027 on a page of more than 486 lines, else
// 0x0027) and its y offset.
uint16_t VnxPageFlagsFor(const VnxExportSettings& settings);
int32_t VnxYOffsetFor(const VnxExportSettings& settings);
// The y offset of a page: the "VnxYOffset" setting, or when that is 0, 20
// (33 on a page of more than 486 lines).
int32_t VnxYOffsetOfPage(bool tallPage, int32_t setting);

// A tab's five option bits, from bit 4 down: the template's word wrap,
// numeric, auto erase, all caps and size to fit.
constexpr uint8_t kVnxTabWordWrap = 0x10;
constexpr uint8_t kVnxTabNumeric = 0x08;
constexpr uint8_t kVnxTabAutoErase = 0x04;
constexpr uint8_t kVnxTabAllCaps = 0x02;
constexpr uint8_t kVnxTabSizeToFit = 0x01;
uint8_t VnxTabOptions(const CLegacyRowBased& field);

// The texts of the export's warnings, in the order they are shown.
QStringList VnxWarningTexts(const VnxPageWarnings& warnings);

} // namespace orvia::legacy
