#pragma once

// CSurfacePropPage: the page "Surface" of the properties window. It edits
// the material of the selected object (diffuse and specular colour, alpha,
// shininess) and its textures, one surface and one texture channel at a
// time: surface 0 is the object as a whole, 1 to n its surfaces.
//
// Most edits only write the page's record of the current surface and report
// (code << 16 | surface) to the sheet; the properties view applies the
// record to the selected nodes and records undo (CStyleView::OnSurfaceChange).
// Texture filters and order, the geometry tools ("Stripify", "Deconstruct",
// "Smoothing", the embedding flags) act on the object directly.
//
// It is the program's surface page (views/ports/SurfacePage.h: a canvas
// pick on a model selects the surface under the mouse unless "Lock" is
// set) and the current surface the attribute undo reads
// (document/ports/CurrentSurface.h); the application installs it.
//
// User-interface thread only.

#include "document/ports/CurrentSurface.h"
#include "ui/properties/SurfaceRecord.h"
#include "views/ports/SurfacePage.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class CNode;
class CPrimitive;
class CTimelineDoc;

class CSurfacePropPage : public QWidget, public orvia::views::ISurfacePage, public orvia::ICurrentSurface
{
public:
    // The page's controls, for the enabling rules and for tests.
    enum SurfaceControl : int
    {
        kMaterialGroup,
        kDiffuseLabel,
        kDiffuseSwatch,
        kDiffuseAlpha,
        kSpecularLabel,
        kSpecularSwatch,
        kShininess,
        kTextureGroup,
        kSurfaceList,
        kTextureList,
        kTextureArrows,
        kSourceList,
        kModeLabel,
        kModeList,
        kMappingLabel,
        kMappingList,
        kGenerateLabel,
        kGenerateList,
        kTilingList,
        kHighlight,
        kLock,
        kTextureSwatch,
        kRefresh,
        kXOffset,
        kYOffset,
        kXScale,
        kYScale,
        kXCentre,
        kYCentre,
        kRotation,
        kTextureAlpha,
        kXOffsetButton,
        kYOffsetButton,
        kXScaleButton,
        kYScaleButton,
        kXCentreButton,
        kYCentreButton,
        kRotationButton,
        kTextureAlphaButton,
        kWrap,
        kFlipHorizontal,
        kFlipVertical,
        kMinifyLabel,
        kMinifyList,
        kMagnifyLabel,
        kMagnifyList,
        kMipmapList,
        kAnisotropyLabel,
        kAnisotropyList,
        kBlur,
        kBlurButton,
        kDBLink,
        kMetadata,
        kVLUpdate,
        kExternalUpdate,
        kShowInAltT,
        kGeometryGroup,
        kStripify,
        kDeconstruct,
        kEmbedGeometry,
        kEmbedTextures,
        kSmoothingLabel,
        kSmoothing,
        kTrianglesValue,
        kVerticesLabel,
        kVerticesValue,
        kMemoryLabel,
        kMemoryValue,
        kControlCount
    };

    // The "Alpha" reset: fully opaque, the neutral value.
    static constexpr double kAlphaReset = 100.0;

    // The page of the canvas document (whose scene the geometry tools edit).
    explicit CSurfacePropPage(CTimelineDoc* document, QWidget* parent = nullptr);
    ~CSurfacePropPage() override;

    // The selection changed (null: none). A different primitive resets the
    // channel to 0; the surface index is validated; the page refreshes.
    bool SetPrimitive(CPrimitive* primitive);
    CPrimitive* GetPrimitive() const { return m_primitive; }
    int32_t GetSurfaceIndex() const { return m_surface; }
    int32_t GetChannel() const { return m_channel; }
    // The records, one per entry of the Surface list (the view fills them).
    std::vector<orvia::ui::surface::SurfaceRecord>& Records() { return m_records; }
    // The current surface's record; null when the records do not reach it.
    orvia::ui::surface::SurfaceRecord* CurrentRecord();
    // The two object switches the view fills for its applier.
    bool& ObjectSwitch(int index) { return m_objectSwitches[index == 0 ? 0 : 1]; }
    int32_t GetSourceKind() const { return m_sourceKind; }
    // How many texture units a channel list may show (the canvas context's).
    void SetTextureUnits(int units) { m_textureUnits = units; }

    // Shows the current record and the object's surfaces and channels.
    void Refresh();
    QWidget* Control(SurfaceControl id) const;

    // ---- the edits (the controls call them) ----
    // A spin's value for its field code (4, 5, 6, 16-20, 40, 45, 46).
    void OnSpinEdited(int32_t code, double value);
    // A reset button of a field code: the neutral value, then a refresh.
    void OnResetButton(int32_t code);
    void OnModeChosen(int row);
    void OnMappingChosen(int row);
    void OnGenerateChosen(int row);
    void OnTilingChosen(int row);
    void OnSurfaceChosen(int row);
    void OnChannelChosen(int row);
    // The texture order arrows: moves the current texture to `target`.
    void OnTextureMoved(int32_t target);
    void OnFlipOrWrap(int32_t code);
    void OnFilterChanged();
    void OnSourceChosen(int row);
    // The texture swatch's fill changed (its file dialog, a drop, the
    // colour picker's ramp).
    void OnSwatchFillChanged();
    // "Stripify", "Deconstruct"/"Reconstruct", "Smoothing", embedding.
    void OnStripify();
    void OnDeconstructButton();
    void OnSmoothingChanged(double degrees);
    void OnEmbedTextures(bool on);
    void OnEmbedGeometry(bool on);
    // "VL Update" (clearing it clears "External Update"), "External Update"
    // (setting it sets "VL Update"), "Show in Alt+T".
    void OnVLUpdateClicked();
    void OnExternalUpdateClicked();
    void OnShowInAltTClicked();
    // "DB Link": the database link of the current texture in the database
    // link dialog (a character's or model's layers, each surface's for the
    // whole object; an image's or movie's own link; a plug-in's layer).
    void OnDBLinkClicked();
    // "Refresh" (and a new Mipmap choice): the texture's file read again.
    void OnRefreshTexture();
    // "Metadata": the current texture's metadata rules in the metadata
    // library's dialog, run by the scene and stored on the texture after it.
    void OnMetadata();

    // ---- orvia::views::ISurfacePage ----
    bool IsLocked() const override;
    void SetCurrentSurface(int32_t surface) override;
    int32_t CurrentChannel() const override { return m_channel; }

    // ---- orvia::ICurrentSurface ----
    int32_t GetCurrentSurface() const override { return m_surface; }

private:
    struct Controls;

    void Build();
    void Report(int32_t code);
    void ReadBack();
    void ShowRecord();
    void RebuildSurfaceList();
    void RebuildTextureList();
    void EnableTextureControls(bool whole, bool detail);
    void ShowGeometry();
    void RepaintCanvas();
    void Deconstruct();
    void Reconstruct();
    // The scene's notice of a changed node (hint 1).
    void NotifyNodeChanged();
    void ChooseNoSource();
    // "None" after a movie: the movies of the current surface are closed
    // (a model's layers', a character's or a template's characters').
    void RemoveSurfaceMovies();
    // The texture layers of the current surface and channel whose update
    // links the page shows (none for objects that keep no such links).
    std::vector<void*> TextureElements() const;
    bool HasUpdateLink(int32_t kind) const;
    void SetUpdateLink(int32_t kind, bool on);
    // Whether the object keeps a database link for the current texture.
    bool HasLayerDataLink() const;
    void ShowUpdateLinks();
    void ChooseObjectSource();
    void ChooseMedia();
    void ChoosePluginSource();
    // The metadata rules' texture: its name by object kind, its image file
    // in the texture pool (empty when the pool has none), and its rules.
    QString MetadataTextureName() const;
    QString MetadataTextureFile(const QString& name) const;
    QString MetadataRulesText() const;
    void StoreMetadataRules(const QString& rules);
    // Tells the plug-in object of the current texture (and the one told
    // before, when another) which of its textures the page shows.
    void AnnouncePluginSelection();

    CTimelineDoc* m_document = nullptr;
    CPrimitive* m_primitive = nullptr;
    int32_t m_surface = 0;
    int32_t m_channel = 0;
    int32_t m_sourceKind = 0;
    int m_textureUnits = 8;
    bool m_objectSwitches[2] = {false, false};
    bool m_showing = false;
    // The plug-in object last told of a selection, by name (found again
    // each time, so that an unloaded one is never reached).
    QString m_announcedPlugin;
    std::vector<orvia::ui::surface::SurfaceRecord> m_records;
    std::unique_ptr<Controls> m_controls;
};
