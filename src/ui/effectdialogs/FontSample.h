#pragma once

// CFontSample: the live sample of a 2D text style on the "2D Font FX" page
// (control 1581). It draws a short sample text with the style's effect
// record as the text windows draw their characters: each glyph through the
// glyph style of the record (face fill, softness, stretch and the edges in
// use, with their colours, ramps and textures), one ramp frame over the whole
// row, on a mid-grey ground so that white and black layers both show.
//
// The picture is made again when the record is set and kept until the next
// one; paint only draws it. Fonts come from the glyph cache (the default
// family). User-interface thread only.

#include "text/engine2d/effectparams/EFFPAR.h"

#include <QImage>
#include <QString>
#include <QWidget>

class CFontSample : public QWidget
{
public:
    static constexpr int kControlId = 1581;
    static constexpr const char* kSampleText = "AaBbYyZz";
    // The sample's glyphs, pixels per em.
    static constexpr int kPixelsPerEm = 36;

    explicit CFontSample(QWidget* parent = nullptr);

    // Draws the record from now on (copied).
    void SetEffects(const EFFPAR& effects);
    const EFFPAR& Effects() const { return m_effects; }
    // The sample as last made: straight-alpha glyph layers over nothing
    // (transparent where no layer covers); null before a font could be read.
    const QImage& Picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Rebuild();

    EFFPAR m_effects;
    QImage m_picture;
};
