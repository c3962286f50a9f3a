#pragma once

// The integer preference values of the "Preference" key: their names, the
// defaults the store starts with, the range each reader accepts and what a
// missing value does. The table lists them in the order they are read.
//
// Rules (what a present value does to its field):
//   Any        every 32-bit value is taken unchanged
//   Range      values from low to high are taken, others ignored
//   RangeElse  values from low to high are taken, others give `fallback`
//   EqualsOne  the field becomes 1 exactly when the value is 1, else 0
//   AtLeast    values below low give `fallback`, others are taken
//   Positive   the field becomes 1 when the value is above 0, else 0
//   LowByte    the low byte of the value is taken
// A missing value leaves the field as it is, unless `absentSets` is true:
// then the field takes `absentValue`.

#include <array>
#include <cstdint>

namespace orvia {

enum class PrefRule : uint8_t { Any, Range, RangeElse, EqualsOne, AtLeast, Positive, LowByte };

// One slot per integer preference, in the order of kIntPreferences.
enum class PrefInt : uint16_t {
    FullScreen2Mode,
    DefaultAnimLength,
    ConfirmOnErase,
    ConfirmOnOverwrite,
    ConfirmOnPasteKeyFrames,
    DisplaySafeTitle,
    CursorShape,
    AutoIncrementOnSave,
    AutoBrowserSave,
    FontBrowserSync,
    BrowserFetchSize,
    ReadNextRange,
    GlobalTabSpacing,
    AlignmentGridModeX,
    AlignmentGridModeY,
    AlignmentGridXSpacing,
    AlignmentGridYSpacing,
    AlignmentGridSnapToX,
    AlignmentGridSnapToY,
    AlignmentGridTolerance,
    Vge1Lock,
    Vge2Lock,
    Vge3Lock,
    Vge4Lock,
    Vge5Lock,
    PromptToPlay,
    DefaultInterpolation,
    PreviewMode,
    AutoPlayOnRead,
    ShowPerformanceMeter,
    UseQuaternions,
    MoviePrefetch,
    MovieService,
    KorPreloadFrames,
    FullSceneAntialias,
    PauseRelease,
    KeyReleasesGpiPause,
    Timecode,
    // (the render mode, the "Settings" values and the current folder are read here)
    Show4x3SafeTitle,
    ShowTemplateDialog,
    Show2DObjectDialog,
    Show3DObjectDialog,
    Show3DTemplateDialog,
    DisableCgUndo,
    UnicodeOnly,
    ComplexScripting,
    RightToLeftMode,
    ExternalIme,
    DigitSubstitution,
    UnicodeDbLink,
    ForceEnglishInUi,
    RightSideModifierKeys,
    PixelAspectForGraphicsImport,
    ShiftPage,
    DisplayAllFrameBuffers,
    LockAspect,
    TransferSwap,
    OsgSendCanvas,
    MessageNumberTracksFrameBuffer,
    MessageNumberTracksSwap,
    DisplayTemplateDataMessageNumber,
    AutoStandardsConversion,
    LockCanvas,
    LockViewports,
    AnchorSceneWindows,
    ChangeDefaultLanguage,
    DefaultLanguage,
    ShowViewportLabels,
    ShowTextTitles,
    UseAlphanumericMessages,
    StatusUpdatesDuringPlay,
    StatusBarOptions,
    ShowSelectionGuides,
    NumberPadEntry,
    ReverseEffects,
    LegacyCoordinateSystem,
    ExportAllTransitions,
    ClonePreview,
    // ("VL ORDER" is derived from "CLASSIC VL ORDER" when missing: read apart)
    SharedBufferCount,
    // Whether a scene's embedded macro runs when its events fire (our own).
    RunEmbeddedMacros,
    // Where a new object lands beside the insert point: the horizontal and
    // the vertical offset in canvas pixels (up counted positive), each
    // applied while its switch is on (our own).
    InsertOffsetX,
    InsertOffsetY,
    InsertOffsetXEnabled,
    InsertOffsetYEnabled,
    Count
};

inline constexpr std::size_t kIntPreferenceCount = static_cast<std::size_t>(PrefInt::Count);

struct IntPreference
{
    PrefInt slot;
    const char* name;
    int32_t constructorDefault;
    PrefRule rule;
    int32_t low;
    int32_t high;
    int32_t fallback;
    bool absentSets;
    int32_t absentValue;
};

// Every integer preference read by the table, in reading order.
extern const std::array<IntPreference, kIntPreferenceCount> kIntPreferences;

// What `rule` makes of a present value for a field holding `current`.
int32_t ApplyPreferenceRule(const IntPreference& entry, int32_t value, int32_t current);

// The nineteen obsolete names deleted from the key at every load.
extern const std::array<const char*, 19> kObsoletePreferences;

} // namespace orvia
