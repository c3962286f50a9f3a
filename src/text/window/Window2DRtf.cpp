// CWindow2D as a rich-text sink: fonts and colours the RTF reader asks for
// and sets, text runs, paragraph justification and timed triggers bound to
// the element being typed.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/log/Logger.h"
#include <QFileInfo>
#include <atomic>

#include "platform/dispatch/HResult.h"
#include "platform/services/ServiceSlot.h"
#include "platform/codepages/CodePage.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/TextFlowMovies.h"
#include "text/ports/TextWindowHost.h"
#include "text/ports/TextWindowView.h"
#include "text/richtext/CharSetAcceptsChar.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace e2d = orvia::engine2d;
using orvia::HRESULT;

namespace {
constexpr uint8_t kDefaultCharSet = 1;
constexpr int32_t kPaletteCount = 7;
constexpr int32_t kPaletteEntries = 16;

// The second colour of the effect parameters is the first edge layer's.
constexpr int32_t kSecondColourEdge = 0;

// Makes the parent view's context current around work on a thread that has none.
class RtfViewContextScope
{
public:
    explicit RtfViewContextScope(orvia::ITextWindowView* view)
        : m_view(view && view->HasViewAngle() ? view : nullptr)
    {
        if (m_view)
            m_view->ApplyViewAngle(true);
    }
    ~RtfViewContextScope()
    {
        if (m_view)
            m_view->ApplyViewAngle(false);
    }
    RtfViewContextScope(const RtfViewContextScope&) = delete;
    RtfViewContextScope& operator=(const RtfViewContextScope&) = delete;

private:
    orvia::ITextWindowView* m_view;
};

// Switches the engine's undo recording off for the life of a scope.
class UndoOffScope
{
public:
    UndoOffScope() : m_previous(CPelmar2dCGWnd::M_bDisableUndo.exchange(1)) {}
    ~UndoOffScope() { CPelmar2dCGWnd::M_bDisableUndo.store(m_previous); }
    UndoOffScope(const UndoOffScope&) = delete;
    UndoOffScope& operator=(const UndoOffScope&) = delete;

private:
    int32_t m_previous;
};

} // namespace

// The hot-key name of a font number: "Alt + %d" or "Alt + Shift + %d".
QString CWindow2D::FontHotKeyName(int32_t fontNumber)
{
    if (fontNumber < 10)
        return QStringLiteral("Alt + %1").arg(fontNumber);
    return QStringLiteral("Alt + Shift + %1").arg(fontNumber % 10);
}

HRESULT CWindow2D::OnParagraph(int32_t alignment)
{
    SetJustify(alignment);
    return orvia::S_OK;
}

HRESULT CWindow2D::GetCharFormat(int32_t fontNumber, LOGFONTA* format)
{
    if (!format)
        return orvia::E_POINTER;
    if (fontNumber == -1) {
        *format = m_state->engineWindow.DefaultFont();
        const auto& bitmapFonts = m_state->engineWindow.BitmapFonts();
        if (!bitmapFonts.empty()) {
            const QString face = e2d::FaceNameOf(*format);
            bool matched = false;
            for (const auto& font : bitmapFonts)
                matched = matched || (font && font->NameMatch(face));
            if (!matched)
                m_state->engineWindow.DefaultEffects().SetBitmapFontPointer(nullptr);
        }
        m_state->effectData = m_state->engineWindow.DefaultEffects();
        return orvia::S_OK;
    }
    if (fontNumber < 0)
        return orvia::E_INVALIDARG;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    LOGFONTA font;
    EFFPAR effects;
    if (!host || !host->FindCatalogueFont(FontHotKeyName(fontNumber), true, &font, &effects))
        return orvia::E_INVALIDARG;
    m_state->effectData = effects;
    *format = font;
    return orvia::S_OK;
}

HRESULT CWindow2D::GetFontByName(const char* faceName, LOGFONTA* format)
{
    if (!faceName || !format)
        return orvia::E_POINTER;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    LOGFONTA font;
    EFFPAR effects;
    const QString name = QString::fromLatin1(faceName, static_cast<qsizetype>(strnlen(faceName, 256)));
    if (!host || !host->FindCatalogueFont(name, false, &font, &effects))
        return orvia::E_INVALIDARG;
    m_state->effectData = effects;
    *format = font;
    return orvia::S_OK;
}

HRESULT CWindow2D::SetCharFormat(const LOGFONTA* format)
{
    if (!format)
        return orvia::E_POINTER;
    const bool differs = !e2d::SameLogFont(*format, m_state->engineWindow.DefaultFont());
    m_state->fontData = *format;
    EFFPAR effects = m_state->effectData;
    effects.changedMark = 1;
    if (differs)
        effects.NewGuid();
    m_state->engineWindow.SetFontEffectData(m_state->fontData, effects);
    return orvia::S_OK;
}

HRESULT CWindow2D::GetColor(int32_t slot, int32_t index, uint32_t* colour)
{
    if (!colour)
        return orvia::E_POINTER;
    if (index == -1) {
        if (slot == orvia::kRtfColorText) {
            *colour = m_state->effectData.FaceColorWithAlpha();
            return orvia::S_OK;
        }
        if (slot == orvia::kRtfColorBackground) {
            *colour = m_state->effectData.EdgeColorWithAlpha(kSecondColourEdge);
            return orvia::S_OK;
        }
        return orvia::E_INVALIDARG;
    }
    if (slot < 0 || slot >= kPaletteCount || index < 0 || index >= kPaletteEntries)
        return orvia::E_INVALIDARG;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    if (!host || !host->PaletteColor(slot, index, colour))
        return orvia::E_INVALIDARG;
    return orvia::S_OK;
}

HRESULT CWindow2D::SetColor(int32_t slot, uint32_t colour)
{
    if (slot != orvia::kRtfColorText && slot != orvia::kRtfColorSecond)
        return orvia::E_INVALIDARG;
    EFFPAR effects = m_state->engineWindow.DefaultEffects();
    if (slot == orvia::kRtfColorText) {
        effects.SetFaceColorWithAlpha(colour);
        effects.faceHasTexture = 0;
    } else {
        effects.SetEdgeColorWithAlpha(kSecondColourEdge, colour);
        effects.edgeHasTexture[kSecondColourEdge] = 0;
    }
    effects.changedMark = 0;
    if (EFFPAR::IsBasicallyTheSame(effects, m_state->engineWindow.DefaultEffects()))
        effects.NewGuid();
    m_state->engineWindow.SetFontEffectData(m_state->engineWindow.DefaultFont(), effects);
    return orvia::S_OK;
}

HRESULT CWindow2D::AddText(const char16_t* text)
{
    if (!text)
        return orvia::E_POINTER;
    RtfViewContextScope context(m_state->parentView);
    const QString all = QString::fromUtf16(text);
    CPelmar2dCGDLObject& dl = m_state->engineWindow.DLObject();
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    QString run;
    if (host && host->RegistryFontsDisabled()) {
        const uint8_t original = m_state->fontData.lfCharSet;
        for (const QChar ch : all) {
            const char16_t code = ch.unicode();
            const uint8_t current = m_state->fontData.lfCharSet;
            if (!CharSetAcceptsChar(current, code)) {
                uint8_t next = current;
                if (current == kDefaultCharSet)
                    next = original == kDefaultCharSet ? current : original;
                else
                    next = kDefaultCharSet;
                if (next != current) {
                    if (!run.isEmpty() && dl.AddWideText(run) != 0)
                        return orvia::E_FAIL;
                    run.clear();
                    LOGFONTA font = m_state->fontData;
                    font.lfCharSet = next;
                    SetCharFormat(&font);
                }
            }
            run.append(ch);
        }
    } else {
        run = all;
    }
    if (dl.AddWideText(run) != 0)
        return orvia::E_FAIL;
    return orvia::S_OK;
}

CMyElementObj* CWindow2D::GetTriggerElement(bool current) const
{
    const CPelmar2dCGDLObject& dl = m_state->DL();
    CMyElementObj* element = dl.CurrentElement();
    if (element && element->Kind() == e2d::kElementRowBased) {
        const CLegacyRowBased* rowBased = static_cast<CLegacy2DElement*>(element)->RowBased();
        if (!rowBased)
            return nullptr;
        return current ? rowBased->CurrentElement() : rowBased->PreviousElement();
    }
    return current ? element : dl.PreviousElement();
}

namespace {
std::atomic<CWindow2D::ImageLoader> g_imageLoader{nullptr};
} // namespace

// Binds a timed trigger to the element being typed.
HRESULT CWindow2D::QueueEvent(orvia::RtfEvent* event)
{
    if (!event)
        return orvia::E_POINTER;
    if (event->nAnchor == orvia::kRtfAnchorNow) {
        // Not bound: executed at once. The record is ours once we succeed.
        const HRESULT result = DoEvent(event);
        if (orvia::Succeeded(result)) {
            event->pNext = nullptr;
            orvia::RtfEvent::DeleteChain(event);
        }
        return result;
    }
    // The reader hands over single records; a chain behind one is not ours to keep.
    event->pNext = nullptr;
    CMyElementObj* element = GetTriggerElement(true);
    orvia::RtfEvent* head = element ? element->TriggerChain() : m_state->triggerList;
    if (!head) {
        if (element)
            element->SetTriggerChain(event);
        else
            m_state->triggerList = event;
        return orvia::S_OK;
    }
    event->pNext = head->pNext;
    head->pNext = event;
    return orvia::S_OK;
}

HRESULT CWindow2D::DoEvent(orvia::RtfEvent* event)
{
    return ExecuteCommand(event);
}

HRESULT CWindow2D::InsertObject(const orvia::RtfObjectRecord* object)
{
    if (!object)
        return orvia::E_POINTER;
    const QString file = QString::fromLatin1(object->szName).trimmed();
    // A record without a file only sets the option of the last movie.
    if (file.isEmpty()) {
        SetLastMovieAlphaOption(object->nInvalidate != 0);
        return orvia::S_OK;
    }
    // Nothing is placed inside a template; a window on air takes pictures
    // only when it draws through its text manager.
    if (m_state->engineWindow.DLObject().InTemplate())
        return orvia::E_FAIL;
    const CSceneGraph* scene = GetSceneGraph();
    const bool running = scene && scene->IsRunning();
    if (running && !IsDynamic())
        return orvia::E_FAIL;
    // While the scene plays the insertion records no undo step (the engine's
    // switch is process-wide and put back after).
    std::optional<UndoOffScope> undoOff;
    if (running)
        undoOff.emplace();
    switch (object->nKind) {
    case orvia::kRtfObjectImage:
        // A picture that cannot be found or loaded adds nothing; the reader
        // is told and goes on with the text after it.
        // Named after its file (with the extension, as a movie is). A
        // layered picture (a Photoshop file, a multi-page TIFF) becomes one
        // picture of its layers merged.
        return InsertImage(file, QFileInfo(file).fileName(), true) ? orvia::S_OK : orvia::STG_E_FILENOTFOUND;
    case orvia::kRtfObjectFlipbook:
        // Flipbooks are not embedded from rich text.
        return orvia::E_INVALIDARG;
    case orvia::kRtfObjectMovie:
        return InsertMovie(file, QFileInfo(file).fileName()) ? orvia::S_OK : orvia::STG_E_FILENOTFOUND;
    default:
        return orvia::E_FAIL;
    }
}

bool CWindow2D::GoToTemplateField(int32_t field)
{
    CLegacy2DElement* element = m_state->engineWindow.DisplayData().ElementList().Get2DElementForTemplate(field);
    CLegacyRowBased* rowBased = element ? element->RowBased() : nullptr;
    if (!rowBased)
        return false;
    rowBased->SetFilling(true);
    m_state->engineWindow.DLObject().SetNextLegacyFld(rowBased);
    rowBased->HomeCursor();
    return true;
}

void CWindow2D::SetImageLoader(ImageLoader loader)
{
    g_imageLoader.store(loader);
}

// False when the picture cannot be loaded (nothing is added then).
// Pictures named in rich text merge their layers.
bool CWindow2D::InsertImage(const QString& file, const QString& objectName, bool mergeLayers)
{
    if (file.isEmpty())
        return true;
    const ImageLoader loader = g_imageLoader.load();
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<CPrimitive> image = loader ? loader(file, objectName, mergeLayers, &width, &height) : nullptr;
    if (!image) {
        CLogger::Instance().Log(2, "Main", "Text window cannot load image '%s'", file.toUtf8().constData());
        return false;
    }
    return InsertPicture(std::move(image), width, height);
}

// Places a picture already made (a 2D image of `width` x `height`
// pixels) at the caret; the window owns it. False for no picture.
bool CWindow2D::InsertPicture(std::unique_ptr<CPrimitive> image, int32_t width, int32_t height)
{
    if (!image)
        return false;
    CPrimitive* adopted = m_state->AdoptObject(std::move(image));
    m_state->engineWindow.DLObject().AddBmp(orvia::engine2d::kElementImage, adopted, width, height, 0);
    m_state->lastMedia = adopted;
    return true;
}

// Places a movie of the file at the caret (made by the media subsystem,
// orvia::IEmbeddedMovieSource), fitted and named "Media--" and the object
// name; it becomes the last media. False when no movie could be made.
bool CWindow2D::InsertMovie(const QString& file, const QString& objectName)
{
    // Movies are made by the media subsystem, with the canvas view's context.
    orvia::IEmbeddedMovieSource* movies = orvia::Service<orvia::IEmbeddedMovieSource>();
    if (file.isEmpty() || !movies)
        return false;
    RtfViewContextScope context(m_state->parentView);
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<CPrimitive> movie = movies->MakeMovie(file, &width, &height);
    if (!movie) {
        CLogger::Instance().Log(2, "Main", "Text window cannot play movie '%s'", file.toUtf8().constData());
        return false;
    }
    m_state->PlaceMovie(std::move(movie), width, height, objectName);
    return true;
}

void CWindow2D::Data::PlaceMovie(std::unique_ptr<CPrimitive> movie, int32_t width, int32_t height,
                                 const QString& objectName)
{
    CPrimitive* adopted = AdoptObject(std::move(movie));
    engineWindow.DLObject().AddBmp(orvia::engine2d::kElementMovie, adopted, width, height, 0);
    PresentMovie(adopted, objectName);
    lastMedia = adopted;
}

bool CWindow2D::EmbedMovie(std::unique_ptr<CPrimitive>& movie, int32_t width, int32_t height,
                           const QString& objectName)
{
    if (!movie || m_state->engineWindow.DLObject().InTemplate())
        return false;
    m_state->PlaceMovie(std::move(movie), width, height, objectName);
    return true;
}

bool CWindow2D::EmbedFlipbook(std::unique_ptr<CPrimitive>& flipbook, int32_t width, int32_t height,
                              const QString& imageName)
{
    if (!flipbook || m_state->engineWindow.DLObject().InTemplate())
        return false;
    CPrimitive* adopted = m_state->AdoptObject(std::move(flipbook));
    m_state->engineWindow.DLObject().AddBmp(orvia::engine2d::kElementFlipbook, adopted, width, height, 0);
    if (auto* picture = dynamic_cast<C2DTextImage*>(adopted)) {
        picture->SetFitMode(kWindowMovieFitMode);
        picture->SetName(orvia::Utf16ToCp1252(imageName, nullptr).c_str());
    }
    m_state->lastMedia = adopted;
    return true;
}

void CWindow2D::Data::PresentMovie(CPrimitive* movie, const QString& objectName)
{
    if (auto* picture = dynamic_cast<C2DTextImage*>(movie)) {
        picture->SetFitMode(kWindowMovieFitMode);
        picture->SetName(orvia::Utf16ToCp1252(QStringLiteral("Media--") + objectName, nullptr).c_str());
    }
}

void CWindow2D::Data::PresentLoadedMovie(CPrimitive* movie)
{
    // The movie's record keeps neither the name nor the fit mode the text
    // gave it: both come from its file again, as when it was inserted.
    QStringList files;
    if (movie)
        movie->GetFileNamesW(files);
    if (files.isEmpty())
        return;
    const QString& path = files.front();
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    PresentMovie(movie, path.mid(slash + 1));
}

void CWindow2D::SetLastMovieAlphaOption(bool on)
{
    orvia::IEmbeddedMovieSource* movies = orvia::Service<orvia::IEmbeddedMovieSource>();
    if (!movies || !m_state->lastMedia || m_state->lastMedia->GetTypeId() != orvia::ptype::Media)
        return;
    RtfViewContextScope context(m_state->parentView);
    movies->SetAlphaOption(*m_state->lastMedia, on);
}
