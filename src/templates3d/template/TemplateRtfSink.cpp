// C3DTemplate as the RTF reader's sink: a document replaces the paragraph,
// collects text in the document format, colour runs, embedded pictures and
// timing commands, and at its end lays the text into character nodes and
// gives them their colours and pictures.

#include "templates3d/template/Template3D.h"

#include "platform/dispatch/HResult.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "render/ImageFileReader.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/common/EmbeddedMediaPath.h"
#include "templates3d/ports/TemplateCanvasHost.h"
#include "templates3d/ports/TemplateMediaFolders.h"
#include "templates3d/ports/TemplateTextHistory.h"
#include "templates3d/template/TemplateTextCommands.h"
#include "templates3d/template/TemplateTextState.h"
#include "text/ports/TextWindowHost.h"
#include "text/richtext/CharFormat.h"
#include "text/richtext/RichTextChar.h"
#include "text/richtext/RichTextPara.h"
#include "text/rtf/RtfParser.h"

#include <algorithm>
#include <array>
#include <cstring>

using orvia::E_FAIL;
using orvia::E_INVALIDARG;
using orvia::E_NOTIMPL;
using orvia::E_POINTER;
using orvia::S_OK;

namespace {

// The character-format mask a sink format carries, and the mask bits that
// show that a paragraph's format was ever given.
constexpr uint32_t kSinkFormatMask = 0xA850000F;
constexpr uint32_t kGivenFormatMask = 0xAA50000F;
// The placeholder of an embedded picture: "n" in the symbol font.
constexpr char kPlaceholderFace[] = "Wingdings";
constexpr uint8_t kSymbolCharSet = 2;
constexpr char16_t kPlaceholderCode = u'n';
// The colour kind of each character colour item 1 to 4 (face, bevels, sides,
// background) in a colour run.
constexpr std::array<int32_t, 4> kRunFieldOfItem{0, 2, 1, 3};

// The loop start marker: never read from rich text; the text manager plants it.
constexpr int32_t kLoopStartMarker = 11;

QString KeyStyleName(int32_t index)
{
    if (index < 10)
        return QStringLiteral("Alt + %1").arg(index);
    return QStringLiteral("Alt + Shift + %1").arg(index % 10);
}

} // namespace

C3DTemplate::TextState::~TextState()
{
    orvia::RtfEvent::DeleteChain(commands);
}

void C3DTemplate::SetTextCommands(orvia::ITemplateTextCommands* commands)
{
    m_textCommands = commands;
}

bool C3DTemplate::IsReadingRtf() const
{
    return m_text->rtfDepth != 0;
}

std::map<int32_t, std::array<int32_t, 4>> C3DTemplate::GetColourRuns() const
{
    return {m_text->colourRuns.begin(), m_text->colourRuns.end()};
}

const orvia::RtfEvent* C3DTemplate::GetCommandChain() const
{
    return m_text->commands;
}

const std::map<int32_t, int32_t>& C3DTemplate::GetEvents() const
{
    return m_text->events;
}

const std::map<int32_t, std::pair<int32_t, int32_t>>& C3DTemplate::GetCharOffsets() const
{
    return m_text->charOffsets;
}

std::map<int32_t, QString> C3DTemplate::GetEmbeddedFiles() const
{
    std::map<int32_t, QString> files;
    for (const auto& [index, object] : m_text->embeddedObjects)
        files.emplace(index, object.path);
    return files;
}

// ---------------------------------------------------------------------------
// Formats and colours

C3DTemplate::HRESULT C3DTemplate::OnParagraph(int32_t)
{
    return E_NOTIMPL;
}

C3DTemplate::HRESULT C3DTemplate::GetCharFormat(int32_t fontNumber, LOGFONTA* format)
{
    if (!format)
        return E_POINTER;
    if (fontNumber == -1) {
        if ((m_text->documentFormat.dwMask & kSinkFormatMask) == 0 && m_pPara)
            m_text->documentFormat = m_pPara->GetDefaultCharFormat();
        *format = orvia::CharFormatToLogFont(m_text->documentFormat);
        return S_OK;
    }
    if (fontNumber < 0)
        return E_INVALIDARG;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    EFFPAR effects;
    if (!host || !host->FindCatalogueFont(KeyStyleName(fontNumber), true, format, &effects))
        return E_INVALIDARG;
    return S_OK;
}

C3DTemplate::HRESULT C3DTemplate::GetFontByName(const char* faceName, LOGFONTA* format)
{
    if (!faceName || !format)
        return E_POINTER;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    const QString name = QString::fromLatin1(faceName, static_cast<qsizetype>(strnlen(faceName, 256)));
    EFFPAR effects;
    if (!host || !host->FindCatalogueFont(name, false, format, &effects))
        return E_INVALIDARG;
    return S_OK;
}

C3DTemplate::HRESULT C3DTemplate::SetCharFormat(const LOGFONTA* format)
{
    if (!format)
        return E_POINTER;
    orvia::CharFormat2A converted = m_text->documentFormat;
    LogFontToCharFormat(*format, &converted);
    converted.dwMask |= kSinkFormatMask;
    m_text->documentFormat = converted;
    return S_OK;
}

C3DTemplate::HRESULT C3DTemplate::GetColor(int32_t slot, int32_t index, uint32_t* colour)
{
    if (!colour)
        return E_POINTER;
    if (slot < 0 || slot >= orvia::kRtfColorSlotCount)
        return E_INVALIDARG;
    if (index == -1) {
        const auto& runs = m_text->colourRuns;
        const TextState::ColourRun run = runs.empty() ? TextState::kDefaultColourRun : runs.rbegin()->second;
        *colour = static_cast<uint32_t>(run[static_cast<size_t>(slot)]);
        return S_OK;
    }
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    if (index < 0 || !host || !host->PaletteColor(slot, index, colour))
        return E_INVALIDARG;
    *colour |= 0xFF000000u;
    return S_OK;
}

C3DTemplate::HRESULT C3DTemplate::SetColor(int32_t slot, uint32_t colour)
{
    if (slot < 0 || slot >= orvia::kRtfColorSlotCount)
        return E_INVALIDARG;
    auto& runs = m_text->colourRuns;
    const int32_t at = m_pPara ? m_pPara->GetCharCount() : 0;
    auto found = runs.upper_bound(at);
    if (found == runs.begin()) {
        runs[at] = TextState::kDefaultColourRun;
        found = runs.upper_bound(at);
    }
    --found;
    TextState::ColourRun run = found->second;
    run[static_cast<size_t>(slot)] = static_cast<int32_t>(colour);
    runs[at] = run;
    return S_OK;
}

C3DTemplate::HRESULT C3DTemplate::AddText(const char16_t* text)
{
    if (!text)
        return E_POINTER;
    if (!m_pPara)
        return E_FAIL;
    m_pPara->InsertText(m_pPara->GetCharCount(), QString::fromUtf16(text), m_text->documentFormat);
    return S_OK;
}

// ---------------------------------------------------------------------------
// Commands

C3DTemplate::HRESULT C3DTemplate::QueueEvent(orvia::RtfEvent* event)
{
    if (!event)
        return E_FAIL;
    if (event->nAnchor == orvia::kRtfAnchorNow) {
        const HRESULT result = DoEvent(event);
        // The reader keeps an event that fails; one that was done is ours.
        if (result == S_OK)
            delete event;
        return result;
    }
    event->nPosition = (m_pPara ? m_pPara->GetCharCount() : 0) - 1;
    orvia::RtfEvent*& head = m_text->commands;
    if (!head) {
        event->pNext = nullptr;
        head = event;
    } else {
        event->pNext = head->pNext;
        head->pNext = event;
    }
    return S_OK;
}

C3DTemplate::HRESULT C3DTemplate::DoEvent(orvia::RtfEvent* event)
{
    if (!event)
        return E_FAIL;
    if (event->nKind < orvia::kRtfEventEvent || event->nKind > orvia::kRtfEventBackgroundZ)
        return E_FAIL;
    const int32_t value = static_cast<int32_t>(event->value.Int64());
    const int32_t lastChar = (m_pPara ? m_pPara->GetCharCount() : 0) - 1;
    // The character offsets are the template's own; everything else is the
    // text manager's.
    if (event->nKind == orvia::kRtfEventX || event->nKind == orvia::kRtfEventY) {
        if (lastChar >= 0) {
            if (event->nKind == orvia::kRtfEventX)
                SetCharOffset(lastChar, value, 0);
            else
                SetCharOffset(lastChar, 0, value);
        }
        return S_OK;
    }
    orvia::ITemplateTextCommands* commands = m_textCommands;
    if (!commands)
        return S_OK;
    switch (event->nKind) {
    case orvia::kRtfEventEvent:
        if (CSceneGraph* scene = GetSceneGraph()) {
            if (orvia::ISceneOutput* output = scene->GetFrameBuffer()) {
                // The manager fires events on the playout thread too.
                std::lock_guard<std::recursive_mutex> guard(m_csPara);
                m_text->events[output->GetCueFrame()] = value;
            }
        }
        break;
    case orvia::kRtfEventTrans:
        CLogger::Instance().Log(7, "TextOps", "Transition text of a 3D template ignored");
        break;
    case orvia::kRtfEventPause:
        commands->SetHold(value);
        break;
    case orvia::kRtfEventSpeed:
        commands->SetSpeed(orvia::CRtfParser::SpeedRate(event->value.Int64()));
        break;
    case orvia::kRtfEventRate:
        commands->SetSpeed(static_cast<double>(value));
        break;
    case orvia::kRtfEventTemplate:
        break;
    case orvia::kRtfEventFlush:
        commands->Flush(value != 0);
        break;
    case orvia::kRtfEventLoop:
        commands->SetLoop(*event);
        break;
    case kLoopStartMarker:
        commands->MarkLoopStart();
        break;
    case orvia::kRtfEventBackgroundX:
        commands->SetBackgroundMargin(orvia::ITemplateTextCommands::kAxisX, value);
        break;
    case orvia::kRtfEventBackgroundY:
        commands->SetBackgroundMargin(orvia::ITemplateTextCommands::kAxisY, value);
        break;
    case orvia::kRtfEventBackgroundZ:
        commands->SetBackgroundMargin(orvia::ITemplateTextCommands::kAxisZ, value);
        break;
    default:
        break;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------
// Embedded pictures

C3DTemplate::HRESULT C3DTemplate::InsertObject(const orvia::RtfObjectRecord* object)
{
    if (!object)
        return E_FAIL;
    const QString name = QString::fromUtf8(object->szName, static_cast<qsizetype>(strnlen(object->szName, sizeof object->szName)));
    // An empty name only carries the invert-alpha switch of the last movie.
    if (name.isEmpty())
        return S_OK;
    QString category;
    switch (object->nKind) {
    case orvia::kRtfObjectImage:
    case orvia::kRtfObjectFlipbook:
        category = QStringLiteral("IMAGES");
        break;
    case orvia::kRtfObjectMovie:
        category = QStringLiteral("MOVIES");
        break;
    default:
        return E_FAIL;
    }
    const orvia::ITemplateMediaFolders* folders = orvia::Service<orvia::ITemplateMediaFolders>();
    const QString path = folders ? ResolveEmbeddedMedia(name, folders->GetMediaFolder(category)) : QString();
    if (path.isEmpty()) {
        CLogger::Instance().Log(3, "TextOps", "Embedded file \"%s\" refused: not a file of the %s folder",
                                name.toUtf8().constData(), category.toUtf8().constData());
        return E_FAIL;
    }
    if (object->nKind == orvia::kRtfObjectFlipbook)
        return S_OK;
    if (object->nKind == orvia::kRtfObjectMovie) {
        CLogger::Instance().Log(3, "TextOps", "Embedded movie \"%s\" not inserted: a 3D template plays no movies yet",
                                name.toUtf8().constData());
        return E_FAIL;
    }
    int32_t width = 0, height = 0;
    const bool known = orvia::ImageFileReader::Ping(path.toStdString(), &width, &height);
    const double aspect = known && width > 0 && height > 0 ? double(width) / height : 1.0;
    return InsertPlaceholder(TextState::kEmbeddedPicture, path, aspect);
}

C3DTemplate::HRESULT C3DTemplate::InsertPlaceholder(int32_t kind, const QString& path, double aspect)
{
    if (!m_pPara)
        return E_FAIL;
    orvia::CharFormat2A symbol = m_text->documentFormat;
    symbol.SetFaceName(kPlaceholderFace);
    symbol.bCharSet = kSymbolCharSet;
    symbol.dwMask |= kSinkFormatMask;
    const int32_t index = m_pPara->GetCharCount();
    m_pPara->InsertText(index, QString(QChar(kPlaceholderCode)), symbol);
    if (CRichTextChar* placeholder = m_pPara->GetChar(index))
        placeholder->SetKind(kind == TextState::kEmbeddedMovie ? CRichTextChar::kMovie : CRichTextChar::kPicture);
    m_text->embeddedObjects[index] = TextState::EmbeddedObject{kind, path, aspect};
    return S_OK;
}

double C3DTemplate::GetEmbeddedAspect(int32_t index) const
{
    const auto found = m_text->embeddedObjects.find(index);
    return found == m_text->embeddedObjects.end() ? 0.0 : found->second.aspect;
}

bool C3DTemplate::InsertImage(const QString& path)
{
    int32_t width = 0;
    int32_t height = 0;
    if (path.isEmpty() || !orvia::ImageFileReader::Ping(path.toStdString(), &width, &height))
        return false;
    const double aspect = width > 0 && height > 0 ? double(width) / height : 1.0;
    return InsertEmbeddedAtCaret(TextState::kEmbeddedPicture, path, aspect);
}

bool C3DTemplate::InsertMovie(const QString& path, double aspect)
{
    if (path.isEmpty())
        return false;
    return InsertEmbeddedAtCaret(TextState::kEmbeddedMovie, path, aspect > 0.0 ? aspect : 1.0);
}

bool C3DTemplate::InsertEmbeddedAtCaret(int32_t kind, const QString& path, double aspect)
{
    if (const CSceneGraph* scene = GetSceneGraph(); scene && scene->IsRunning())
        return false;
    const bool movie = kind == TextState::kEmbeddedMovie;
    std::unique_ptr<CRichTextPara> fresh;
    int32_t at = 0;
    // The text before the picture is kept only for a history that records it.
    orvia::ITemplateTextUndo* history = orvia::Service<orvia::ITemplateTextUndo>();
    const bool recorded = history && history->CanRecord();
    orvia::TemplateTextSnapshot before;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        if (!m_pPara)
            return false;
        if (recorded)
            before = TakeTextSnapshot();
        int32_t to = 0;
        m_pPara->GetSelection(&at, &to);
        at = std::clamp(at, 0, m_pPara->GetCharCount());
        fresh = std::make_unique<CRichTextPara>(*m_pPara, CRichTextPara::CopyLayout::None);
    }
    // The placeholder in the symbol face, in the look of the text before it.
    orvia::CharFormat2A symbol = fresh->GetCharCount() == 0 ? fresh->GetCurrentCharFormat()
                                                            : fresh->GetCharFormat(std::max(0, at - 1));
    symbol.SetFaceName(kPlaceholderFace);
    symbol.bCharSet = kSymbolCharSet;
    symbol.dwMask |= kSinkFormatMask;
    fresh->InsertText(at, QString(QChar(kPlaceholderCode)), symbol);
    if (CRichTextChar* placeholder = fresh->GetChar(at))
        placeholder->SetKind(movie ? CRichTextChar::kMovie : CRichTextChar::kPicture);
    fresh->SetSelection(at + 1, at + 1);
    // The pictures after the caret move one character on.
    std::map<int32_t, TextState::EmbeddedObject> moved;
    for (auto& [index, object] : m_text->embeddedObjects)
        moved[index >= at ? index + 1 : index] = std::move(object);
    moved[at] = TextState::EmbeddedObject{kind, path, aspect};
    m_text->embeddedObjects = std::move(moved);
    RelayoutNow(std::move(fresh));
    SetSelection(at + 1, at + 1);
    // Its glyph shows the picture, or plays the movie.
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        const CRichTextChar* c = m_pPara ? m_pPara->GetChar(at) : nullptr;
        for (int32_t g = c ? c->GetFirstGlyph() : -1; c && g >= 0 && g <= c->GetLastGlyph(); ++g) {
            const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
            CNode* node = glyph ? glyph->GetNode() : nullptr;
            if (auto* character = node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr) {
                character->SetKind(movie ? CCharacterPrimitive::kMovie : CCharacterPrimitive::kPicture);
                character->SetFaceTextureFile(path);
            }
        }
    }
    UpdateTextManager();
    if (recorded)
        history->RecordTextEdit(*this, std::move(before), TakeTextSnapshot());
    return true;
}

// ---------------------------------------------------------------------------
// The document

C3DTemplate::HRESULT C3DTemplate::BeginRtf()
{
    m_text->rtfDepth = 1;
    SetCenter(0.0, 0.0, m_vCenter[2]);
    ReplaceParagraph();
    ResetColourRuns();
    // The offsets of a document are its own characters'.
    m_text->charOffsets.clear();
    if ((m_pPara->GetCurrentCharFormat().dwMask & kGivenFormatMask) == 0)
        m_pPara->SetCurrentCharFormat(orvia::DefaultCharFormat());
    m_text->documentFormat = m_pPara->GetCurrentCharFormat();
    m_vOffset = m_vDefaultOffset;
    return S_OK;
}

void C3DTemplate::ReplaceParagraph()
{
    if (!m_bAnimateElements)
        m_selectedNodes.Clear();
    auto para = std::make_unique<CRichTextPara>();
    if (m_pPara) {
        m_pPara->CopySettingsTo(para.get());
        ReleaseLineNodes(m_pPara.get());
    }
    ReplacePara(std::move(para));
}

void C3DTemplate::ResetColourRuns()
{
    m_text->colourRuns.clear();
    m_text->embeddedObjects.clear();
    m_text->colourRuns[0] = TextState::kDefaultColourRun;
}

C3DTemplate::HRESULT C3DTemplate::EndRtf()
{
    if (TestFlag(kAllCaps))
        m_pPara->MakeUpper();
    orvia::ITemplateCanvasView* view = orvia::Service<orvia::ITemplateCanvasView>();
    const bool madeCurrent = view && view->MakeCurrent();
    RelayoutText(nullptr, false);
    // Every character of a new text takes the template's spacing defaults.
    SeedGlyphMetrics(m_pPara.get(), nullptr, kSeedDefaults, 0, -1);
    ApplyColourRuns();
    ApplyEmbeddedObjects();
    m_text->colourRuns.clear();
    m_text->embeddedObjects.clear();
    RelayoutAfterText();
    CommitNodeChanges();
    ApplyCharOffsets();
    ApplyTilingMode(m_nTilingMode);
    if (madeCurrent)
        view->ReleaseContext();
    m_text->rtfDepth = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_csPara);
        RefreshPlainText();
    }
    UpdateTextManager();
    return S_OK;
}

void C3DTemplate::ApplyColourRuns()
{
    const auto& runs = m_text->colourRuns;
    const int32_t count = m_pPara->GetCharCount();
    int32_t end = count;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        for (int32_t i = std::max(0, run->first); i < end; ++i) {
            const CRichTextChar* c = m_pPara->GetChar(i);
            for (int32_t g = c->GetFirstGlyph(); g >= 0 && g <= c->GetLastGlyph(); ++g) {
                const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
                CNode* node = glyph ? glyph->GetNode() : nullptr;
                auto* character = node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
                if (!character)
                    continue;
                for (int32_t item = 1; item <= 4; ++item) {
                    const int32_t field = run->second[static_cast<size_t>(kRunFieldOfItem[static_cast<size_t>(item - 1)])];
                    character->SetSurfaceColour(item, static_cast<double>(static_cast<uint32_t>(field)));
                }
            }
        }
        end = std::min(end, run->first);
    }
}

void C3DTemplate::ApplyEmbeddedObjects()
{
    for (const auto& [index, object] : m_text->embeddedObjects) {
        const CRichTextChar* c = m_pPara->GetChar(index);
        if (!c)
            continue;
        for (int32_t g = c->GetFirstGlyph(); g >= 0 && g <= c->GetLastGlyph(); ++g) {
            const CRichTextGlyph* glyph = m_pPara->GetGlyph(g);
            CNode* node = glyph ? glyph->GetNode() : nullptr;
            auto* character = node ? dynamic_cast<CCharacterPrimitive*>(node->GetPrimitive()) : nullptr;
            if (!character)
                continue;
            character->SetKind(object.kind == TextState::kEmbeddedMovie ? CCharacterPrimitive::kMovie
                                                                        : CCharacterPrimitive::kPicture);
            character->SetFaceTextureFile(object.path);
        }
    }
}
