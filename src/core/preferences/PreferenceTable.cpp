#include "core/preferences/PreferenceTable.h"

namespace orvia {

namespace {

constexpr IntPreference Any(PrefInt slot, const char* name, int32_t initial)
{
    return {slot, name, initial, PrefRule::Any, 0, 0, 0, false, 0};
}

constexpr IntPreference AnyOr(PrefInt slot, const char* name, int32_t initial, int32_t absent)
{
    return {slot, name, initial, PrefRule::Any, 0, 0, 0, true, absent};
}

constexpr IntPreference Range(PrefInt slot, const char* name, int32_t initial, int32_t low, int32_t high)
{
    return {slot, name, initial, PrefRule::Range, low, high, 0, false, 0};
}

constexpr IntPreference RangeElse(PrefInt slot, const char* name, int32_t initial, int32_t low, int32_t high,
                                  int32_t fallback)
{
    return {slot, name, initial, PrefRule::RangeElse, low, high, fallback, false, 0};
}

constexpr IntPreference One(PrefInt slot, const char* name, int32_t initial)
{
    return {slot, name, initial, PrefRule::EqualsOne, 0, 0, 0, false, 0};
}

constexpr IntPreference OneOr(PrefInt slot, const char* name, int32_t initial, int32_t absent)
{
    return {slot, name, initial, PrefRule::EqualsOne, 0, 0, 0, true, absent};
}

using P = PrefInt;

} // namespace

const std::array<IntPreference, kIntPreferenceCount> kIntPreferences = {{
    Range(P::FullScreen2Mode, "FULLSCREEN2MODE", 1, 0, 1),
    Range(P::DefaultAnimLength, "DEFAULTANIMLENGTH", 151, 0, 999999),
    Range(P::ConfirmOnErase, "CONFIRMONERASE", 1, 0, 1),
    Range(P::ConfirmOnOverwrite, "CONFIRMONOVERWRITE", 1, 0, 1),
    Range(P::ConfirmOnPasteKeyFrames, "CONFIRMONPASTEMKFS", 1, 0, 1),
    Range(P::DisplaySafeTitle, "DISPLAYSAFETITLE", 1, 0, 1),
    Range(P::CursorShape, "CURSORSHAPE", 1, 0, 1),
    Range(P::AutoIncrementOnSave, "AUTOINCREMENTONSAVE", 1, 0, 1),
    Range(P::AutoBrowserSave, "AUTOBROWSERSAVE", 0, 0, 1),
    Range(P::FontBrowserSync, "FONTBROWSERSYNC", 0, 0, 1),
    Range(P::BrowserFetchSize, "BROWSER_FETCH_SIZE", -1, -1, 5000),
    Range(P::ReadNextRange, "READNEXTRANGE", 10, 0, 10000000),
    Range(P::GlobalTabSpacing, "GLOBALTABSPACING", 100, 1, 2000),
    RangeElse(P::AlignmentGridModeX, "ALIGNMENTGRIDMODEX", 0, 0, 1, 0),
    RangeElse(P::AlignmentGridModeY, "ALIGNMENTGRIDMODEY", 0, 0, 1, 0),
    RangeElse(P::AlignmentGridXSpacing, "ALIGNMENTGRIDXSPACING", 10, 2, 100, 10),
    RangeElse(P::AlignmentGridYSpacing, "ALIGNMENTGRIDYSPACING", 10, 2, 100, 10),
    RangeElse(P::AlignmentGridSnapToX, "ALIGNMENTGRIDSNAPTOX", 0, 0, 1, 0),
    RangeElse(P::AlignmentGridSnapToY, "ALIGNMENTGRIDSNAPTOY", 0, 0, 1, 0),
    RangeElse(P::AlignmentGridTolerance, "ALIGNMENTGRIDTOLERANCE", 10, 0, 100, 20),
    Any(P::Vge1Lock, "VGE1_LOCK", 1),
    Any(P::Vge2Lock, "VGE2_LOCK", 1),
    Any(P::Vge3Lock, "VGE3_LOCK", 0),
    Any(P::Vge4Lock, "VGE4_LOCK", 0),
    Any(P::Vge5Lock, "VGE5_LOCK", 0),
    Any(P::PromptToPlay, "PROMPT_TO_PLAY", 1),
    Any(P::DefaultInterpolation, "DEFAULT_INTERPOLATION", 0),
    {P::PreviewMode, "PREVIEW_MODE", 0, PrefRule::Positive, 0, 0, 0, false, 0},
    One(P::AutoPlayOnRead, "AUTOPLAY_ON_READ", 0),
    One(P::ShowPerformanceMeter, "SHOW_PERFORMANCE_METER", 0),
    One(P::UseQuaternions, "USE_QUATERNIONS", 0),
    AnyOr(P::MoviePrefetch, "MOVIE_PREFETCH", 0, 0),
    AnyOr(P::MovieService, "MOVIE_SERVICE", 0, 0),
    {P::KorPreloadFrames, "KOR PRELOAD FRAMES", 2, PrefRule::AtLeast, 2, 0, 2, false, 0},
    One(P::FullSceneAntialias, "FULL SCENE ANTIALIAS", 0),
    Any(P::PauseRelease, "PAUSE RELEASE", 1),
    Any(P::KeyReleasesGpiPause, "KEY RELEASES GPI PAUSE", 0),
    One(P::Timecode, "TIMECODE", 0),
    OneOr(P::Show4x3SafeTitle, "SHOW 4x3 SAFE TITLE IN 16x9 SAFE TITLE", 0, 0),
    OneOr(P::ShowTemplateDialog, "SHOW TEMPLATE DLG", 0, 0),
    OneOr(P::Show2DObjectDialog, "SHOW 2DOBJECT DLG", 0, 0),
    OneOr(P::Show3DObjectDialog, "SHOW 3DOBJECT DLG", 0, 0),
    One(P::Show3DTemplateDialog, "SHOW 3DTEMPLATE DLG", 0),
    OneOr(P::DisableCgUndo, "DISABLE CG UNDO", 0, 0),
    OneOr(P::UnicodeOnly, "UNICODE ONLY", 0, 0),
    One(P::ComplexScripting, "COMPLEX SCRIPTING", 0),
    One(P::RightToLeftMode, "RTL MODE", 0),
    One(P::ExternalIme, "EXTERNAL IME", 0),
    One(P::DigitSubstitution, "DIGIT SUBSTITUTION", 0),
    One(P::UnicodeDbLink, "UNICODE DBLINK", 0),
    One(P::ForceEnglishInUi, "FORCE ENGLISH IN UI", 0),
    One(P::RightSideModifierKeys, "RIGHT SIDE MODIFIER KEYS", 1),
    AnyOr(P::PixelAspectForGraphicsImport, "PIXEL ASPECT FOR GRAPHICS IMPORT", 1, 1),
    AnyOr(P::ShiftPage, "SHIFT PAGE", 0, 1),
    AnyOr(P::DisplayAllFrameBuffers, "DISPLAY ALL FB", 0, 0),
    AnyOr(P::LockAspect, "LOCK ASPECT", 0, 0),
    AnyOr(P::TransferSwap, "XFER SWAP", 0, 0),
    AnyOr(P::OsgSendCanvas, "OSG SEND CANVAS", 0, 1),
    Any(P::MessageNumberTracksFrameBuffer, "MSGNUM TRACKS FB", 0),
    Any(P::MessageNumberTracksSwap, "MSGNUM TRACKS SWAP", 1),
    One(P::DisplayTemplateDataMessageNumber, "DISPLAY TEMPLATEDATA MSGNUM", 0),
    AnyOr(P::AutoStandardsConversion, "AUTO STDS CONV", 0, 0),
    AnyOr(P::LockCanvas, "LOCK CANVAS", 0, 0),
    AnyOr(P::LockViewports, "LOCK VIEWPORTS", 1, 1),
    Any(P::AnchorSceneWindows, "ANCHOR SCENE WINDOWS", 1),
    {P::ChangeDefaultLanguage, "CHANGE DEFAULT LANG", 0, PrefRule::LowByte, 0, 0, 0, false, 0},
    Any(P::DefaultLanguage, "DEFAULT LANG", 0),
    AnyOr(P::ShowViewportLabels, "SHOW VIEWPORT LABELS", 1, 1),
    AnyOr(P::ShowTextTitles, "SHOW TEXT TITLES", 1, 1),
    Any(P::UseAlphanumericMessages, "USE ALPHANUMERIC MSG", 0),
    Any(P::StatusUpdatesDuringPlay, "STATUS UPDATES DURING PLAY", 1),
    Any(P::StatusBarOptions, "STATUS BAR OPTIONS", 0),
    AnyOr(P::ShowSelectionGuides, "SHOW SELECTION GUIDES", 1, 1),
    Any(P::NumberPadEntry, "NUMBERPAD ENTRY", 0),
    AnyOr(P::ReverseEffects, "REVERSE EFX", 0, 0),
    AnyOr(P::LegacyCoordinateSystem, "LEGACY COORD SYS", 1, 1),
    // Missing: 1 while automation controls the program (handled by the loader).
    Any(P::ExportAllTransitions, "EXPORT ALL TRANSITIONS", 0),
    AnyOr(P::ClonePreview, "CLONE PREVIEW", 0, 0),
    // 0: the virtual output's own buffer count.
    Any(P::SharedBufferCount, "SHARED BUFFER COUNT", 0),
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
