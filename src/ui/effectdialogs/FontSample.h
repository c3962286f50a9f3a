#pragma once

// CFontSample: the live sample of a 2D font with its effects, on the font
// pages, the effects style page and the template bars. It draws the letters
// "A" and "a" in the font, at its height or fitted to the control's height
// (FontSamplePlan), each through the glyph style of the effect record as the
// text windows draw their characters (face fill, softness, stretch and the
// edges in use, with their colours, ramps and textures), and an underline
// under both when the font is underlined. On another keyboard layout the
// letters are those its keys of "A" and "a" type; a Chinese, Japanese or
// Korean input with a font of that script draws two of its characters. Two short red marks show the
// baseline and the height of a 50-pixel capital at the sample's scale.
//
// A face that is not installed is drawn with the substitute and marked with a
// red slash and the tool tip "Font Not Found!"; an installed one shows "%s %d"
// (face name, height). A font with a bitmap font shows that font's picture of
// the letter A (the program's "rgba.bmp" when it cannot be read); a
// double-click on it opens the bitmap-font viewer (ui::IBitmapFontViewer). A record
// with an edge kind the sample cannot draw leaves the sample empty. A texture
// that cannot be read is reported once per name on the main window's status
// bar ("Cannot find texture %.50s"); movie textures (.mov, .avi) are never
// read. Clicks go on to the parent.
//
// The picture is made again when the font or the control's size changes and
// kept until then; paint only draws it. User-interface thread only.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "ui/effectdialogs/FontSamplePlan.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace orvia::engine2d {
class TextMeasurer;
}

class CFontSample : public QWidget
{
public:
    static constexpr int kControlId = 1581;
    static constexpr const char* kNotFoundTip = "Font Not Found!";
    static constexpr const char* kMissingTexture = "Cannot find texture %.50s";
    // The picture shown when a bitmap font's letter cannot be read, in the
    // program's folder.
    static constexpr const char* kBitmapFontStandIn = "rgba.bmp";

    explicit CFontSample(QWidget* parent = nullptr);
    ~CFontSample() override;

    // Draws the font and record from now on (copied).
    void SetFontSample(const LOGFONTA& font, const EFFPAR& effects);
    // Draws the record with the font last set.
    void SetEffects(const EFFPAR& effects);
    const LOGFONTA& SampleFont() const { return m_font; }
    const EFFPAR& Effects() const { return m_effects; }
    // Whether the font and record differ from those last set: a caller
    // that finds none only repaints.
    bool FontDiffers(const LOGFONTA& font, const EFFPAR& effects) const;
    // The legacy flag: with it set, a legacy machine font draws nothing
    // (the tool tip names it); the browser's thumbnails set it.
    void SetLegacyFlag(bool on);
    bool LegacyFlag() const { return m_legacy; }
    // A thumbnail draws every font at 70 pixels (fitted to a lower control),
    // whatever its height; the browser's thumbnails are drawn so.
    void SetThumbnail(bool on);

    // The sample as last made: straight-alpha glyph layers over nothing
    // (transparent where no layer covers), as far as they reach inside the
    // control; null when nothing is drawn (no font could be read, an edge
    // kind it cannot draw, a bitmap font). Drawn at PictureOrigin.
    const QImage& Picture() const { return m_picture; }
    QPoint PictureOrigin() const { return m_pictureOrigin; }
    // The sizes of the last sample.
    const FontSamplePlan& Plan() const { return m_plan; }
    bool FontNotFound() const { return m_notFound; }
    // The picture of a bitmap font's letter A (null without a bitmap font).
    const QImage& BitmapFontImage() const { return m_bitmapImage; }
    // The two letters of the last sample. "A" and "a", or what the keys of
    // "A" and "a" on the US layout type on the operator's layout (the main
    // frame's); in double-byte mode (a Chinese, Japanese or Korean input
    // with a face whose name starts with "@" or a lead byte) two characters
    // of that script.
    std::pair<char32_t, char32_t> Letters() const { return m_letters; }
    bool DoubleByteMode() const { return m_doubleByte; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A bitmap font's sample opens the bitmap-font viewer on the font.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    void ShowBitmapFont();
    // The record with the textures the sample cannot read switched off;
    // unreadable ones reported.
    EFFPAR ReadableTextures(const EFFPAR& effects);
    void ReportMissingTexture(const std::string& name);
    QSize Area() const;
    // The sample's mode and letters for the current input.
    void ChooseLetters();

    LOGFONTA m_font;
    EFFPAR m_effects;
    FontSamplePlan m_plan;
    QImage m_picture;
    QPoint m_pictureOrigin;
    bool m_notFound = false;
    bool m_legacy = false;
    bool m_doubleByte = false;
    bool m_thumbnail = false;
    std::pair<char32_t, char32_t> m_letters{U'A', U'a'};
    QString m_bitmapName;
    QImage m_bitmapImage;
    // The texture names last checked, the face's first, then each edge's.
    std::array<std::string, 1 + kEdgeSlots> m_textureNames;
    std::unique_ptr<orvia::engine2d::TextMeasurer> m_measurer;
};
