#include "core/preferences/PreferenceTable.h"

namespace orvia {

namespace {

constexpr IntPreference PrefAny(PrefInt slot, const char* name, int32_t initial)
{
    return {slot, name, initial, PrefRule::Any, 0, 0, 0, false, 0};
}

constexpr IntPreference PrefAnyOr(PrefInt slot, const char* name, int32_t initial, int32_t absent)
{
    return {slot, name, initial, PrefRule::Any, 0, 0, 0, true, absent};
}

constexpr IntPreference PrefRange(PrefInt slot, const char* name, int32_t initial, int32_t low, int32_t high)
{
    return {slot, name, initial, PrefRule::Range, low, high, 0, false, 0};
}

constexpr IntPreference PrefRangeElse(PrefInt slot, const char* name, int32_t initial, int32_t low, int32_t high,
                                  int32_t fallback)
{
    return {slot, name, initial, PrefRule::RangeElse, low, high, fallback, false, 0};
}

constexpr IntPreference PrefOne(PrefInt slot, const char* name, int32_t initial)
{
    return {slot, name, initial, PrefRule::EqualsOne, 0, 0, 0, false, 0};
}

constexpr IntPreference PrefOneOr(PrefInt slot, const char* name, int32_t initial, int32_t absent)
{
    return {slot, name, initial, PrefRule::EqualsOne, 0, 0, 0, true, absent};
}

using P = PrefInt;

} // namespace

const std::array<IntPreference, kIntPreferenceCount> kIntPreferences = {{
    PrefRange(P::FullScreen2Mode, "FULLSCREEN2MODE", 1, 0, 1),
    PrefRange(P::DefaultAnimLength, "DEFAULTANIMLENGTH", 151, 0, 999999),
    PrefRange(P::ConfirmOnErase, "CONFIRMONERASE", 1, 0, 1),
    PrefRange(P::ConfirmOnOverwrite, "CONFIRMONOVERWRITE", 1, 0, 1),
    PrefRange(P::ConfirmOnPasteKeyFrames, "CONFIRMONPASTEMKFS", 1, 0, 1),
    PrefRange(P::DisplaySafeTitle, "DISPLAYSAFETITLE", 1, 0, 1),
    PrefRange(P::CursorShape, "CURSORSHAPE", 1, 0, 1),
    PrefRange(P::AutoIncrementOnSave, "AUTOINCREMENTONSAVE", 1, 0, 1),
    PrefRange(P::AutoBrowserSave, "AUTOBROWSERSAVE", 0, 0, 1),
    PrefRange(P::FontBrowserSync, "FONTBROWSERSYNC", 0, 0, 1),
    PrefRange(P::BrowserFetchSize, "BROWSER_FETCH_SIZE", -1, -1, 5000),
    PrefRange(P::ReadNextRange, "READNEXTRANGE", 10, 0, 10000000),
    PrefRange(P::GlobalTabSpacing, "GLOBALTABSPACING", 100, 1, 2000),
    PrefRangeElse(P::AlignmentGridModeX, "ALIGNMENTGRIDMODEX", 0, 0, 1, 0),
    PrefRangeElse(P::AlignmentGridModeY, "ALIGNMENTGRIDMODEY", 0, 0, 1, 0),
    PrefRangeElse(P::AlignmentGridXSpacing, "ALIGNMENTGRIDXSPACING", 10, 2, 100, 10),
    PrefRangeElse(P::AlignmentGridYSpacing, "ALIGNMENTGRIDYSPACING", 10, 2, 100, 10),
    PrefRangeElse(P::AlignmentGridSnapToX, "ALIGNMENTGRIDSNAPTOX", 0, 0, 1, 0),
    PrefRangeElse(P::AlignmentGridSnapToY, "ALIGNMENTGRIDSNAPTOY", 0, 0, 1, 0),
    PrefRangeElse(P::AlignmentGridTolerance, "ALIGNMENTGRIDTOLERANCE", 10, 0, 100, 20),
    PrefAny(P::Vge1Lock, "VGE1_LOCK", 1),
    PrefAny(P::Vge2Lock, "VGE2_LOCK", 1),
    PrefAny(P::Vge3Lock, "VGE3_LOCK", 0),
    PrefAny(P::Vge4Lock, "VGE4_LOCK", 0),
    PrefAny(P::Vge5Lock, "VGE5_LOCK", 0),
    PrefAny(P::PromptToPlay, "PROMPT_TO_PLAY", 1),
    PrefAny(P::DefaultInterpolation, "DEFAULT_INTERPOLATION", 0),
    {P::PreviewMode, "PREVIEW_MODE", 0, PrefRule::Positive, 0, 0, 0, false, 0},
    PrefOne(P::AutoPlayOnRead, "AUTOPLAY_ON_READ", 0),
    PrefOne(P::ShowPerformanceMeter, "SHOW_PERFORMANCE_METER", 0),
    PrefOne(P::UseQuaternions, "USE_QUATERNIONS", 0),
    PrefAnyOr(P::MoviePrefetch, "MOVIE_PREFETCH", 0, 0),
    PrefAnyOr(P::MovieService, "MOVIE_SERVICE", 0, 0),
    {P::KorPreloadFrames, "KOR PRELOAD FRAMES", 2, PrefRule::AtLeast, 2, 0, 2, false, 0},
    PrefOne(P::FullSceneAntialias, "FULL SCENE ANTIALIAS", 0),
    PrefAny(P::PauseRelease, "PAUSE RELEASE", 1),
    PrefAny(P::KeyReleasesGpiPause, "KEY RELEASES GPI PAUSE", 0),
    PrefOne(P::Timecode, "TIMECODE", 0),
    PrefOneOr(P::Show4x3SafeTitle, "SHOW 4x3 SAFE TITLE IN 16x9 SAFE TITLE", 0, 0),
    PrefOneOr(P::ShowTemplateDialog, "SHOW TEMPLATE DLG", 0, 0),
    PrefOneOr(P::Show2DObjectDialog, "SHOW 2DOBJECT DLG", 0, 0),
    PrefOneOr(P::Show3DObjectDialog, "SHOW 3DOBJECT DLG", 0, 0),
    PrefOne(P::Show3DTemplateDialog, "SHOW 3DTEMPLATE DLG", 0),
    PrefOneOr(P::DisableCgUndo, "DISABLE CG UNDO", 0, 0),
    PrefOneOr(P::UnicodeOnly, "UNICODE ONLY", 0, 0),
    PrefOne(P::ComplexScripting, "COMPLEX SCRIPTING", 0),
    PrefOne(P::RightToLeftMode, "RTL MODE", 0),
    PrefOne(P::ExternalIme, "EXTERNAL IME", 0),
    PrefOne(P::DigitSubstitution, "DIGIT SUBSTITUTION", 0),
    PrefOne(P::UnicodeDbLink, "UNICODE DBLINK", 0),
    PrefOne(P::ForceEnglishInUi, "FORCE ENGLISH IN UI", 0),
    PrefOne(P::RightSideModifierKeys, "RIGHT SIDE MODIFIER KEYS", 1),
    PrefAnyOr(P::PixelAspectForGraphicsImport, "PIXEL ASPECT FOR GRAPHICS IMPORT", 1, 1),
    PrefAnyOr(P::ShiftPage, "SHIFT PAGE", 0, 1),
    PrefAnyOr(P::DisplayAllFrameBuffers, "DISPLAY ALL FB", 0, 0),
    PrefAnyOr(P::LockAspect, "LOCK ASPECT", 0, 0),
    PrefAnyOr(P::TransferSwap, "XFER SWAP", 0, 0),
    PrefAnyOr(P::OsgSendCanvas, "OSG SEND CANVAS", 0, 1),
    PrefAny(P::MessageNumberTracksFrameBuffer, "MSGNUM TRACKS FB", 0),
    PrefAny(P::MessageNumberTracksSwap, "MSGNUM TRACKS SWAP", 1),
    PrefOne(P::DisplayTemplateDataMessageNumber, "DISPLAY TEMPLATEDATA MSGNUM", 0),
    PrefAnyOr(P::AutoStandardsConversion, "AUTO STDS CONV", 0, 0),
    PrefAnyOr(P::LockCanvas, "LOCK CANVAS", 0, 0),
    PrefAnyOr(P::LockViewports, "LOCK VIEWPORTS", 1, 1),
    PrefAny(P::AnchorSceneWindows, "ANCHOR SCENE WINDOWS", 1),
    {P::ChangeDefaultLanguage, "CHANGE DEFAULT LANG", 0, PrefRule::LowByte, 0, 0, 0, false, 0},
    PrefAny(P::DefaultLanguage, "DEFAULT LANG", 0),
    PrefAnyOr(P::ShowViewportLabels, "SHOW VIEWPORT LABELS", 1, 1),
    PrefAnyOr(P::ShowTextTitles, "SHOW TEXT TITLES", 1, 1),
    PrefAny(P::UseAlphanumericMessages, "USE ALPHANUMERIC MSG", 0),
    PrefAny(P::StatusUpdatesDuringPlay, "STATUS UPDATES DURING PLAY", 1),
    PrefAny(P::StatusBarOptions, "STATUS BAR OPTIONS", 0),
    PrefAnyOr(P::ShowSelectionGuides, "SHOW SELECTION GUIDES", 1, 1),
    PrefAny(P::NumberPadEntry, "NUMBERPAD ENTRY", 0),
    PrefAnyOr(P::ReverseEffects, "REVERSE EFX", 0, 0),
    PrefAnyOr(P::LegacyCoordinateSystem, "LEGACY COORD SYS", 1, 1),
    // Missing: 1 while automation controls the program (handled by the loader).
    PrefAny(P::ExportAllTransitions, "EXPORT ALL TRANSITIONS", 0),
    PrefAnyOr(P::ClonePreview, "CLONE PREVIEW", 0, 0),
    // 0: the virtual output's own buffer count.
    PrefAny(P::SharedBufferCount, "SHARED BUFFER COUNT", 0),
    PrefRange(P::RunEmbeddedMacros, "RUNEMBEDDEDMACROS", 1, 0, 1),
    PrefAny(P::InsertOffsetX, "INSERT OFFSET X", 0),
    PrefAny(P::InsertOffsetY, "INSERT OFFSET Y", 0),
    PrefRange(P::InsertOffsetXEnabled, "INSERT OFFSET X ENABLE", 0, 0, 1),
    PrefRange(P::InsertOffsetYEnabled, "INSERT OFFSET Y ENABLE", 0, 0, 1),
}};

int32_t ApplyPreferenceRule(const IntPreference& entry, int32_t value, int32_t current)
{
    switch (entry.rule) {
    case PrefRule::Any:
        return value;
    case PrefRule::Range:
        return value >= entry.low && value <= entry.high ? value : current;
    case PrefRule::RangeElse:
        return value >= entry.low && value <= entry.high ? value : entry.fallback;
    case PrefRule::EqualsOne:
        return value == 1 ? 1 : 0;
    case PrefRule::AtLeast:
        return value < entry.low ? entry.fallback : value;
    case PrefRule::Positive:
        return value > 0 ? 1 : 0;
    case PrefRule::LowByte:
        return value & 0xFF;
    }
    return current;
}

const std::array<const char*, 19> kObsoletePreferences = {
    "ADVANCED RENDER",        "3D_ORDERING",       "SHIFT TRANSFER KEY",      "DEFAULTEFFECTDIRECTION",
    "DEFAULTEFFECTREVERSE",   "DEFAULTEFFECTSPEED", "DEFAULTEFFECTTYPE",      "DEFAULTSTREAMSIZE",
    "DEFAULT STREAM VL",      "DISABLE_MPx_ON_TRANSFER", "ZARN_ANALOG_OUT",   "ZARN_HD_REF_SELECT",
    "ZARN_VIDEO_OUT",         "FRAMEBASED_DEFAULT", "USEEMHEIGHT",            "BSPTREEFOR3DOBJLINE",
    "DEFAULTMIXERMODE",       "AUTOPLAY MIXER",    "LE MAX FRAMES",
};

} // namespace orvia
