#pragma once

// CFillButton: the swatch button through which style pages, property pages
// and effect dialogs show and edit a fill: a solid colour (mode 2), a ramp
// drawn from twelve anchors (mode 3) or a texture (mode 1: a still of the
// still server, a message thumbnail file, a stored message, a movie frame or
// an image file, FillButtonPreviews.cpp). A click opens the chooser of the
// fill: the common colour dialog with the 16 custom colours, or the file
// dialog with preview for a texture. Pictures and stills dragged from the
// asset browser are taken as textures. The file dialog with preview uses
// one as its preview pane. User-interface thread only.

#include "core/types/AnchorInformation.h"

#include <QImage>
#include <QPushButton>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CDib;
class QDialog;
class QMimeData;

namespace orvia {
class CGrabber;
class IObjectEffect;
}

namespace orvia::ui {
struct PickedColour;
}

class CFillButton : public QPushButton
{
public:
    static constexpr int32_t kModeTexture = 1;
    static constexpr int32_t kModeSolid = 2;
    static constexpr int32_t kModeRamp = 3;
    // Texture sub-kinds (mode 1 only).
    static constexpr int32_t kSubKindClearsOnRepeat = 1;
    static constexpr int32_t kSubKindReplaced = 2;
    static constexpr int32_t kSubKindBackgroundRamp = 3;
    // Owner kinds: what the button edits.
    static constexpr int32_t kOwnerTextStyle = 0;
    static constexpr int32_t kOwnerTextColour = 1;
    static constexpr int32_t kOwnerLightColour = 2;
    static constexpr int32_t kOwnerSurfaceTexture = 3;
    static constexpr int32_t kOwnerGlowColour = 4;
    static constexpr int32_t kOwnerOpacityColour = 5;
    static constexpr int32_t kOwnerEdgeBorder = 6;
    static constexpr int32_t kOwnerNone = -1;
    static constexpr int32_t kCustomColourCount = 16;
    // A raw thumbnail file (".orn") is exactly 256 x 256 RGBA pixels.
    static constexpr int32_t kRawThumbnailSide = 256;
    static constexpr qint64 kRawThumbnailBytes = 256 * 256 * 4;
    // Stills, shell thumbnails and movie frames are previewed this size.
    static constexpr int32_t kPreviewSide = 80;
    // The drag formats of the asset browser's pictures and stills.
    static constexpr const char* kBitmapMimeType = "OrviaBitmap";
    static constexpr const char* kStillMimeType = "OrviaQuelta";

    using CustomColours = std::array<uint32_t, kCustomColourCount>;
    // The common colour dialog: the colour chosen from `initial`, or false
    // when cancelled; `custom` comes back with the dialog's custom colours.
    using ColourChooser = std::function<bool(uint32_t initial, CustomColours* custom, uint32_t* chosen)>;
    // Hears that the fill changed: a texture chosen by browsing or dropping,
    // or the colour picker's OK (the button tells its parent, the fill
    // button's UWM_FILL_BUTTON_CHANGED).
    using TextureChosen = std::function<void(CFillButton* button)>;
    // Hears a click the button did not keep for itself (a colour chosen,
    // or nothing this button's chooser answers).
    using ClickPassed = std::function<void(CFillButton* button)>;
    // How the colour picker runs modally (exec() unless given; a test drives
    // the picker and closes it).
    using PickerRunner = std::function<int(QDialog& picker)>;

    explicit CFillButton(QWidget* parent = nullptr);
    ~CFillButton() override;
    CFillButton(const CFillButton&) = delete;
    CFillButton& operator=(const CFillButton&) = delete;

    // Mode 2 with `bgr` (0x00BBGGRR).
    virtual void SetColor(uint32_t bgr);
    // The owner-kind-5 path hands the picker's opacity (0 to 1) over just
    // before the colour; the button keeps it for the caller to read.
    virtual void SetOpacity(float opacity) { m_opacity = opacity; }
    float Opacity() const { return m_opacity; }
    // Mode 1 with the texture `path`, previewed by what the path names;
    // true when the path is not empty. The same path again with the same fit
    // reloads nothing.
    virtual bool SetTexture(const QString& path, int32_t ownerValue, bool fit);
    // The shown texture's width, height and bits per pixel; false, the
    // outputs untouched, unless the mode is 1.
    virtual bool GetImageInfo(int32_t* width, int32_t* height, int32_t* depth);

    // Mode 3: draws the ramp into the swatch; true when it changed (a new
    // drawing case alone is no change, nor are anchors out of use on both
    // sides).
    bool DrawFill(const AnchorInformation* anchors, DrawingCasesDef drawingCase, bool force);
    // Switches what the swatch shows to `mode`; the same mode again does
    // nothing except for mode 2. Nothing without a canvas document.
    void SetFillSource(int32_t mode);
    void SetOwnerData(int32_t ownerKind);
    // The file dialog lists more than still images: clicks are ignored and
    // a texture is tried as a movie first.
    void SetNonStillPreview(bool on) { m_nonStillPreview = on; }
    bool IsNonStillPreview() const { return m_nonStillPreview; }
    // Asset-browser pictures and stills may be dropped on the button.
    void SetAcceptsDrops(bool on);
    void SetFrame(bool on) { m_frame = on; }
    // The palette the colour choice offers as its custom colours: 0 or 1
    // (the two kept sets), any other value the standard ones.
    void SetCustomColourSet(int32_t set) { m_customSet = set; }
    int32_t CustomColourSet() const { return m_customSet; }

    QString GetFillText() const;
    QString GetFillName() const;
    void SetTexturePath(const QString& path);
    QString GetDescription();

    // Opens the chooser as a click does; true unless the click would go on
    // to the parent.
    bool Click() { return !OnClicked(); }
    bool OnClicked();
    // The file dialog with preview for a new texture; true when one was
    // chosen (the parent is told).
    bool BrowseTexture();
    // A drop of the asset browser's drag data; 0 as the handler answers.
    int OnDropAsset(const QMimeData& data);

    // The colour picker's side of an edit by the owner kinds 0, 1, 3, 5 and
    // 6 (IsPickerOwner). ShowRampPicker opens the picker on the button's ramp
    // (or its background ramp while the texture sub-kind is 3); at OK the
    // picker's target hands the result back through TakeRampFromColorPicker
    // and OnColorPickerOK. False without a canvas document.
    bool ShowRampPicker();
    // Takes the picker's colour (mode 2) or ramp (mode 3; in mode 1 the
    // background ramp, sub-kind 3); false without a canvas document.
    bool TakeRampFromColorPicker(const orvia::ui::PickedColour& colour);
    // Enables the button again and tells the page that its fill changed.
    void OnColorPickerOK();
    static bool IsPickerOwner(int32_t ownerKind);
    void SetPickerRunner(PickerRunner runner) { m_pickerRunner = std::move(runner); }
    // The picker's edits also go to this effect (the 3D edge and border).
    void SetPickerEffect(orvia::IObjectEffect* effect) { m_pickerEffect = effect; }
    // A property page's colour swatch: the picker's edits go straight to
    // this colour attribute (1 the surface colour, 2 the second one) of
    // every node of the current scene on the page's current surface, as one
    // undo step at OK; 0 none.
    void SetColourAttributeKind(int32_t kind) { m_colourAttributeKind = kind; }
    int32_t ColourAttributeKind() const { return m_colourAttributeKind; }

    // The 16 custom colours of a set (0 or 1 the text style bar's, any
    // other the defaults) and their store.
    CustomColours GetCustomColors(int32_t set) const;
    void StoreCustomColors(int32_t set, const CustomColours& colours);
    static CustomColours DefaultCustomColours();

    void SetColourChooser(ColourChooser chooser) { m_colourChooser = std::move(chooser); }
    void SetOnTextureChosen(TextureChosen chosen) { m_textureChosen = std::move(chosen); }
    void SetOnClickPassed(ClickPassed passed) { m_clickPassed = std::move(passed); }

    int32_t Mode() const { return m_mode; }
    uint32_t Colour() const { return m_colour; }
    int32_t TextureSubKind() const { return m_subKind; }
    int32_t OwnerKind() const { return m_ownerKind; }
    int32_t OwnerValue() const { return m_ownerValue; }
    const QString& TexturePath() const { return m_texturePath; }
    // What the swatch draws (null when it fills with its brush colour).
    const QImage& Swatch() const { return m_swatch; }
    uint32_t BrushColour() const { return m_brush; }
    const AnchorRamp& Ramp() const { return m_ramp; }
    const AnchorRamp& BackgroundRamp() const { return m_backgroundRamp; }
    // The ramp shown while the texture sub-kind is 3.
    void SetBackgroundRamp(const AnchorInformation* anchors, DrawingCasesDef drawingCase);

    // The picture of a raw thumbnail file: exactly 256 x 256 RGBA pixels,
    // null for a file of any other length or one that cannot be read.
    static QImage ReadRawThumbnail(const QString& path);
    // Texture previews (FillButtonPreviews.cpp).
    bool LoadRawThumbnail(const QString& path);
    bool LoadStillThumbnail(const QString& name);
    bool LoadShellThumbnail(const QString& path);
    bool LoadMovie(const QString& path);
    bool ShowMovieFrame(int32_t frame);
    void LoadImageThumbnail();
    void ClearImage();
    void ReleaseMovie();
    // The desktop's cached thumbnail of a file ($XDG_CACHE_HOME/thumbnails,
    // else ~/.cache/thumbnails): the large, then the normal one whose name
    // is the MD5 of the file's URI. Null when there is none.
    static QImage CachedDesktopThumbnail(const QString& path);
    // A 32-bit bitmap as a picture, top row first (null for an empty one).
    static QImage PictureOfDib(const CDib& dib);
    // Why the last texture could not be previewed (the drop's message).
    const QString& LastImageError() const { return m_imageError; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    virtual void DrawSwatch(class QPainter& painter, const QRect& area);

private:
    void SetBitmap(const QImage& picture);
    void DeleteImages();
    void UpdateToolTip();
    QString GetPrefix();
    void NotifyTextureChosen();
    bool ChooseCommonColour();
    bool RunColourPicker(bool solid);

    int32_t m_customSet = 0;
    bool m_nonStillPreview = false;
    bool m_acceptsDrops = false;
    QString m_prefix;
    int32_t m_mode = kModeSolid;
    uint32_t m_colour = 0xFFFFFF;
    int32_t m_subKind = 0;
    uint32_t m_brush = 0xFFFFFF; // the fill colour when no picture is shown, 0x00BBGGRR
    QString m_textureName;
    QString m_texturePath;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    int32_t m_ownerValue = 0;
    QImage m_swatch;
    QImage m_still; // a still-server still, drawn inside the frame
    int32_t m_movieFrameCount = 0;
    float m_movieFrameRate = 0.0f;
    std::unique_ptr<orvia::CGrabber> m_movie;
    bool m_fit = false;
    bool m_frame = true;
    AnchorRamp m_ramp{};
    AnchorRamp m_backgroundRamp{};
    DrawingCasesDef m_backgroundCase = kDrawCorners;
    int32_t m_ownerKind = kOwnerNone;
    float m_opacity = 1.0f;
    bool m_tooltipShown = false;
    QString m_imageError;
    ColourChooser m_colourChooser;
    TextureChosen m_textureChosen;
    ClickPassed m_clickPassed;
    PickerRunner m_pickerRunner;
    orvia::IObjectEffect* m_pickerEffect = nullptr; // not owned
    int32_t m_colourAttributeKind = 0;
};
