#pragma once

// COutputTextWindowHost: the text windows' host over the program's outputs.
// Each output (frame buffer) is added with its text view (the view its
// windows are laid out for), the view its document shows (where legacy
// windows are created; the output's own view when there is no canvas
// window) and its pixel-aspect mode. A window finds its output through its
// scene (CPrimitive::GetFrameBuffer on the drawing thread).
//
// The program installs it as the ITextWindowHost service. Outputs are added
// and removed from any thread; the views must outlive their entries (remove
// an output before its view dies).

#include "text/ports/TextWindowHost.h"

#include <atomic>
#include <cstdint>
#include <shared_mutex>
#include <vector>

namespace orvia {

class CFrameBufferTextView;
class ISceneOutput;
class ITextWindowDocuments;

class COutputTextWindowHost : public ITextWindowHost
{
public:
    // Pixel-aspect mode 1: the output shows square pixels whatever its standard.
    static constexpr int32_t kSquarePixels = 1;

    COutputTextWindowHost() = default;
    ~COutputTextWindowHost() override = default;
    COutputTextWindowHost(const COutputTextWindowHost&) = delete;
    COutputTextWindowHost& operator=(const COutputTextWindowHost&) = delete;

    // Adds (or replaces) an output. `documentView` null: the text view is the
    // document's view too. The first output added is the current channel
    // until SetCurrentOutput names another.
    void AddOutput(const ISceneOutput& output, CFrameBufferTextView& view, ITextWindowView* documentView = nullptr,
                   int32_t pixelAspectMode = 0);
    void RemoveOutput(const ISceneOutput& output);
    // Whether the output was added.
    bool HasOutput(const ISceneOutput& output) const;
    // The main frame's current channel (asked for the pixel aspect of no
    // particular window); false when the output was not added.
    bool SetCurrentOutput(const ISceneOutput& output);
    // The program-wide keep-scroll-bars switch.
    void SetKeepScrollBars(bool keep) { m_keepScrollBars.store(keep); }
    // The documents of the outputs' scenes (null: none); the owner takes it
    // back out (null) before it goes.
    void SetDocuments(const ITextWindowDocuments* documents);

    // ---- ITextWindowHost ----
    int32_t OutputWidth(const CPrimitive& primitive) const override;
    double PixelAspect(const CPrimitive* primitive) const override;
    ITextLayoutView* LayoutView(const CPrimitive& primitive) const override;
    ITextWindowView* DocumentView(const CPrimitive& primitive) const override;
    bool KeepsScrollBars() const override { return m_keepScrollBars.load(); }
    // The primitive's output was added and plays (or is being asked to).
    bool IsScenePlaying(const CPrimitive& primitive) const override;
    // The file and save range of the document that holds the primitive's scene.
    QString SceneFileName(const CPrimitive& primitive) const override;
    bool SaveRange(const CPrimitive& primitive, int32_t* first, int32_t* last) const override;
    // The application's legacy font table (set at start-up, null before).
    ILegacyFontTable* LegacyFontTable() const override { return m_legacyFonts.load(); }
    // The asset browser's font styles (text::IFontCatalogue).
    bool FindCatalogueFont(const QString& name, bool byHotKey, LOGFONTA* font, EFFPAR* effects) const override;
    void SetLegacyFontTable(ILegacyFontTable* table) { m_legacyFonts.store(table); }

private:
    std::atomic<ILegacyFontTable*> m_legacyFonts{nullptr};
    struct Entry
    {
        const ISceneOutput* output;
        CFrameBufferTextView* view;
        ITextWindowView* documentView;
        int32_t pixelAspectMode;
    };
    // The entry of an output; null for none or one not added. Called with
    // m_outputsLock held.
    const Entry* FindLocked(const ISceneOutput* output) const;

    mutable std::shared_mutex m_outputsLock;   // guards m_outputs, m_current and m_documents
    std::vector<Entry> m_outputs;
    const ISceneOutput* m_current = nullptr;
    const ITextWindowDocuments* m_documents = nullptr;
    std::atomic<bool> m_keepScrollBars{true};
};

} // namespace orvia
