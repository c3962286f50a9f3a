// CWindow2D: the text window record (docs/formats/text-window.md): the base
// primitive record, the window block (version 20), the engine window's own
// record, the backgrounds, the embedded primitives and the element nodes.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/archive/ArchiveText.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/codepages/CodePage.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/CharElementPrimitive.h"
#include "text/ports/LegacyFontTable.h"
#include "text/ports/TextWindowHost.h"

#include <optional>

namespace e2d = orvia::engine2d;

namespace {

using orvia::archive::ReadDword;
using orvia::archive::ReadDwordFlagIsOne;
using orvia::archive::ReadLong;

constexpr int32_t kLegacyFontCount = 16;
constexpr int32_t kLegacyColours = 256;
// More text-effect entries than rows, templates and the window together
// cannot be meant: such a count is refused before anything is read by it.
constexpr uint32_t kMaxTextFXEntries = 0x20000;

[[noreturn]] void Refuse(const CArchive& ar, int cause)
{
    throw CArchiveException(cause, ar.m_strFileName);
}

void WriteRect(CArchive& ar, const e2d::Rect32& rect)
{
    ar << rect.left << rect.top << rect.right << rect.bottom;
}

e2d::Rect32 ReadRect(CArchive& ar)
{
    e2d::Rect32 rect;
    ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
    return rect;
}

void WriteFlag(CArchive& ar, bool flag)
{
    ar << static_cast<uint32_t>(flag ? 1 : 0);
}

// The kind of a template's background as it is stored: a kind whose object is
// missing is stored as 0 (and then nothing follows).
int32_t StoredBackgroundKind(int32_t kind, const CPrimitive* object, const CPrimitive* image)
{
    if (!object && !image)
        return 0;
    if (kind == 4)
        return image ? 4 : 0;
    if (kind < 4 && kind != 1 && !object)
        return 0;
    return kind;
}

} // namespace

void CWindow2D::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SetInternalProperty(QString::fromLatin1(kTemplateLockProperty), orvia::Variant::FromI4(m_state->templateLock), 0);
        CPrimitive::Serialize(ar);
        m_state->StoreWindowBlock(ar);
        QString joined;
        for (const QString& name : CollectFontNames())
            joined += name + QLatin1Char('\t');
        SetInternalProperty(QString::fromLatin1(kFontNamesProperty), orvia::Variant::FromString(joined), 0);
    } else {
        CPrimitive::Serialize(ar);
        m_state->justLoaded.store(true);
        m_state->scaleToView = false;
        m_state->LoadWindowBlock(ar);
        m_state->engineWindow.SetKind(m_state->kind);
        orvia::Variant lock;
        m_state->templateLock = GetInternalProperty(QString::fromLatin1(kTemplateLockProperty), &lock, 0)
            ? static_cast<int32_t>(lock.Int64())
            : 0;
    }
    const int32_t version = ar.IsStoring() ? static_cast<int32_t>(kRecordVersion) : m_state->loadedVersion;

    // The engine window's own record; the text manager and the deferred
    // deletions are settled first (the text manager is cleared with the
    // crawl and roll layout).
    if (!m_state->objectTexture.load())
        m_state->engineWindow.DisplayData().DeferredDelete();
    m_state->engineWindow.Serialize(ar);
    if (ar.IsLoading())
        m_state->engineWindow.SetKind(m_state->kind);

    if (version >= 5 && version <= 12)
        m_state->SerializeBackgroundImages(ar);
    if (version >= 13)
        m_state->SerializeBackgrounds(ar);
    if (version >= 7)
        m_state->SerializeEmbeddedObjects(ar);
    if (version >= 9) {
        if (ar.IsStoring())
            WriteFlag(ar, m_state->advancedTextFX.load());
        else
            m_state->advancedTextFX.store(ReadDwordFlagIsOne(ar));
        m_state->SerializeElementNodes(ar, version);
    }
    if (ar.IsLoading()) {
        if (version >= 14 && GetTextFXCount() != 0)
            PruneTextFX();
        if (version >= 20)
            m_state->RefreshEffectData();
    }
}

// ---------------------------------------------------------------------------
// The window block

void CWindow2D::Data::StoreWindowBlock(CArchive& ar)
{
    ar << kRecordVersion;
    ar << static_cast<uint32_t>(kind);
    ar << windowRect.Width() << windowRect.Height();
    WriteFlag(ar, showScrollBars);
    ar << static_cast<uint32_t>(vScrollRange) << static_cast<uint32_t>(hScrollRange);
    WriteRect(ar, canvasRect);
    WriteFlag(ar, scaleToView);
    orvia::WriteNarrowOrWide(ar, name);
    WriteRect(ar, windowRect);
    WriteRect(ar, textRect);
    ar << spare[0] << spare[1];
    ar << width << height;
    WriteRect(ar, captionRect);
    ar << scissor[0] << scissor[1] << scissor[2] << scissor[3];
    ar << static_cast<uint8_t>(typeOnOption1 ? 1 : 0) << static_cast<uint8_t>(randomTypeOn ? 1 : 0);
    ar << randomSeed;
    StoreLegacyFonts(ar);
    StoreTextFX(ar);
    WriteFlag(ar, useSceneCamera);
    ar << static_cast<uint32_t>(crawlDirection) << static_cast<uint32_t>(rollDirection);
    WriteFlag(ar, applyNodeScale);
    for (int i = 0; i < 4; ++i)
        ar << uint32_t(0);
    WriteFlag(ar, enabledInCG.load());
    ar << textScale.load();
}

void CWindow2D::Data::LoadWindowBlock(CArchive& ar)
{
    int32_t version = static_cast<int32_t>(ReadDword(ar));
    if (version < 1 || version > static_cast<int32_t>(kRecordVersion))
        Refuse(ar, CArchiveException::badSchema);
    if (version == 12) {
        const uint32_t schema = ar.GetObjectSchema();
        ar.SetObjectSchema(schema);
        if (schema == 13)
            version = 13;
    }
    loadedVersion = version;

    if (version >= 2) {
        // The engine window keeps only the eight kinds; another value could
        // not be stored again.
        const int32_t kind = static_cast<int32_t>(ReadDword(ar));
        if (!IsValidKind(kind))
            Refuse(ar, CArchiveException::badSchema);
        this->kind = kind;
    }
    const int32_t width = ReadLong(ar);
    const int32_t height = ReadLong(ar);
    windowRect.left = 0;
    windowRect.right = width;
    windowRect.top = 0;
    windowRect.bottom = height;
    showScrollBars = ReadDwordFlagIsOne(ar);
    if (version >= 3) {
        vScrollRange = static_cast<int32_t>(ReadDword(ar));
        hScrollRange = static_cast<int32_t>(ReadDword(ar));
    }
    canvasRect = version >= 4 ? ReadRect(ar) : windowRect;
    if (version >= 6)
        ReadDword(ar);   // the stored scale-to-view never survives a load
    scaleToView = false;
    if (version >= 7) {
        QString name;
        ar >> name;
        this->name = name;
        windowRect = ReadRect(ar);
        textRect = ReadRect(ar);
        ar >> spare[0] >> spare[1];
        ar >> this->width >> this->height;
        captionRect = ReadRect(ar);
        ar >> scissor[0] >> scissor[1] >> scissor[2] >> scissor[3];
        if (version >= 10) {
            uint8_t option = 0;
            uint8_t random = 0;
            ar >> option >> random;
            typeOnOption1 = option != 0;
            randomTypeOn = random != 0;
        }
        if (version >= 11)
            ar >> randomSeed;
        windowRect.right = static_cast<int32_t>(static_cast<int64_t>(windowRect.left) + this->width);
        windowRect.bottom = static_cast<int32_t>(static_cast<int64_t>(windowRect.top) + this->height);
    } else {
        scissor = {0, 0, 0, 0};
    }
    if (version >= 8)
        LoadLegacyFonts(ar);
    if (version >= 14)
        LoadTextFX(ar);
    if (version >= 15)
        useSceneCamera = ReadDwordFlagIsOne(ar);
    if (version >= 16) {
        crawlDirection = static_cast<int32_t>(ReadDword(ar));
        rollDirection = static_cast<int32_t>(ReadDword(ar));
        applyNodeScale = ReadDwordFlagIsOne(ar);
        for (int i = 0; i < 4; ++i)
            ReadDword(ar);
    }
    enabledInCG.store(version >= 19 ? ReadDwordFlagIsOne(ar) : true);
    if (version >= 20) {
        float scale = 1.0f;
        ar >> scale;
        textScale.store(scale);
    } else {
        textScale.store(1.0f);
    }
    if (version == 17)
        ReadDword(ar);
}

// ---------------------------------------------------------------------------
// Legacy fonts and palette

void CWindow2D::Data::StoreLegacyFonts(CArchive& ar)
{
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    orvia::ILegacyFontTable* table = host ? host->LegacyFontTable() : nullptr;
    if (legacyFontTable)
        legacyFonts = true;
    if (legacyFonts && !table)
        legacyFonts = false;
    WriteFlag(ar, legacyFonts);
    if (!legacyFonts)
        return;
    for (int32_t i = 0; i < kLegacyFontCount; ++i)
        orvia::WriteNarrowOrWide(ar, table->FontName(i));
    const uint32_t* palette = legacyPalette ? legacyPalette : table->Palette().data();
    for (int32_t i = 1; i <= kLegacyColours; ++i)
        ar << palette[i];
}

void CWindow2D::Data::LoadLegacyFonts(CArchive& ar)
{
    legacyFonts = ReadDword(ar) != 0;
    if (!legacyFonts)
        return;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    orvia::ILegacyFontTable* table = host ? host->LegacyFontTable() : nullptr;
    if (table)
        table->CancelFontBrowse();
    for (int32_t i = 0; i < kLegacyFontCount; ++i) {
        std::string name;
        ar >> name;
        legacyFontNames[static_cast<size_t>(i)] = name;
        if (table)
            table->SetFont(i, orvia::Cp1252ToUtf16(name));
    }
    // Read into a scratch palette first: a short record leaves the window's
    // palette as it was.
    auto palette = std::make_unique<uint32_t[]>(orvia::ILegacyFontTable::kPaletteSize);
    palette[0] = 0;
    for (int32_t i = 1; i <= kLegacyColours; ++i)
        ar >> palette[static_cast<size_t>(i)];
    if (table) {
        legacyFontTable = table;
        table->NotifyWindows();
        auto& target = table->Palette();
        std::copy(palette.get(), palette.get() + orvia::ILegacyFontTable::kPaletteSize, target.begin());
        ownLegacyPalette.reset();
        legacyPalette = target.data();
    } else {
        ownLegacyPalette = std::move(palette);
        legacyPalette = ownLegacyPalette.get();
    }
    if (legacyFontTable)
        legacyFontTable->SetLoaded(true);
}

// ---------------------------------------------------------------------------
// Advanced text effects

void CWindow2D::Data::StoreTextFX(CArchive& ar)
{
    owner.PruneTextFX();
    static const TextFXBlock kEmpty{};
    std::lock_guard<std::mutex> guard(textFXLock);
    ar << static_cast<uint32_t>(textFX.size());
    for (const auto& [key, entry] : textFX) {
        ar << key;
        ar.Write((entry.first ? *entry.first : kEmpty).data(), kTextFXBlockSize);
        ar.Write((entry.second ? *entry.second : kEmpty).data(), kTextFXBlockSize);
    }
}

void CWindow2D::Data::LoadTextFX(CArchive& ar)
{
    const uint32_t count = ReadDword(ar);
    if (count > kMaxTextFXEntries)
        Refuse(ar, CArchiveException::badSchema);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t key = ReadLong(ar);
        auto first = std::make_unique<TextFXBlock>();
        auto second = std::make_unique<TextFXBlock>();
        if (ar.Read(first->data(), kTextFXBlockSize) != kTextFXBlockSize
            || ar.Read(second->data(), kTextFXBlockSize) != kTextFXBlockSize)
            Refuse(ar, CArchiveException::endOfFile);
        std::lock_guard<std::mutex> guard(textFXLock);
        // The first entry of a key wins; later blocks are freed.
        if (textFX.count(key) == 0)
            textFX[key] = Data::TextFXEntry{std::move(first), std::move(second)};
    }
}

// ---------------------------------------------------------------------------
// Backgrounds

void CWindow2D::Data::SerializeBackgroundImages(CArchive& ar)
{
    CMyElementOL& list = engineWindow.DisplayData().ElementList();
    const int32_t templates = list.GetNumberOfTextRegions() - 1;
    if (ar.IsStoring()) {
        CPrimitive* image = engineWindow.BackgroundImage();
        WriteFlag(ar, image != nullptr);
        if (image)
            image->Serialize(ar);
        ar << static_cast<uint32_t>(templates);
        for (int32_t region = 1; region <= templates; ++region) {
            CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
            CPrimitive* regionImage = rowBased ? rowBased->BackgroundImage() : nullptr;
            WriteFlag(ar, regionImage != nullptr);
            if (regionImage)
                regionImage->Serialize(ar);
        }
        return;
    }
    if (ReadDword(ar) != 0) {
        std::unique_ptr<CPrimitive> image = MakeRecordObject(4);
        if (!image)
            Refuse(ar, CArchiveException::badClass);
        image->Serialize(ar);
        engineWindow.SetBKG(AdoptObject(std::move(image)));
    }
    const uint32_t count = ReadDword(ar);
    // Entries beyond the templates read nothing, so the walk ends with them.
    const int32_t walk = static_cast<int32_t>(std::min<uint32_t>(count, static_cast<uint32_t>(templates)));
    for (int32_t region = 1; region <= walk; ++region) {
        CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        if (!rowBased)
            continue;
        if (ReadDword(ar) == 0)
            continue;
        std::unique_ptr<CPrimitive> image = MakeRecordObject(4);
        if (!image)
            Refuse(ar, CArchiveException::badClass);
        image->Serialize(ar);
        rowBased->SetBackground(4, rowBased->BackgroundObject(), AdoptObject(std::move(image)));
    }
}

void CWindow2D::Data::SerializeBackgrounds(CArchive& ar)
{
    CMyElementOL& list = engineWindow.DisplayData().ElementList();
    const int32_t templates = list.GetNumberOfTextRegions() - 1;
    if (ar.IsStoring()) {
        const int32_t mode = engineWindow.BackgroundMode();
        CPrimitive* object = (mode == 2 || mode == 3) ? engineWindow.BackgroundObject() : nullptr;
        CPrimitive* image = mode == 4 ? engineWindow.BackgroundImage() : nullptr;
        const int32_t stored = (mode == 2 || mode == 3) ? (object ? mode : 0) : (mode == 4 ? (image ? 4 : 0) : mode);
        ar << static_cast<uint32_t>(stored);
        if (stored == 2 || stored == 3)
            object->Serialize(ar);
        else if (stored == 4)
            image->Serialize(ar);
        ar << static_cast<uint32_t>(templates);
        for (int32_t region = 1; region <= templates; ++region) {
            CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
            if (!rowBased) {
                ar << uint32_t(0);
                continue;
            }
            const int32_t kind =
                StoredBackgroundKind(rowBased->BackgroundKind(), rowBased->BackgroundObject(),
                                     rowBased->BackgroundImage());
            ar << static_cast<uint32_t>(kind);
            if (kind == 2 || kind == 3)
                rowBased->BackgroundObject()->Serialize(ar);
            else if (kind == 4)
                rowBased->BackgroundImage()->Serialize(ar);
        }
        return;
    }
    const int32_t mode = static_cast<int32_t>(ReadDword(ar));
    if (mode == 2 || mode == 3 || mode == 4) {
        std::unique_ptr<CPrimitive> object = MakeRecordObject(mode);
        if (!object)
            Refuse(ar, CArchiveException::badClass);
        object->SetParentPrimitive(&owner);
        object->Serialize(ar);
        if (mode == 4)
            engineWindow.SetBKG(AdoptObject(std::move(object)));
        else
            engineWindow.SetBackground(AdoptObject(std::move(object)), mode);
    }
    const uint32_t count = ReadDword(ar);
    const int32_t walk = static_cast<int32_t>(std::min<uint32_t>(count, static_cast<uint32_t>(templates)));
    for (int32_t region = 1; region <= walk; ++region) {
        CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        if (!rowBased)
            continue;
        const int32_t kind = static_cast<int32_t>(ReadDword(ar));
        if (kind == 2 || kind == 3 || kind == 4) {
            std::unique_ptr<CPrimitive> object = MakeRecordObject(kind);
            if (!object)
                Refuse(ar, CArchiveException::badClass);
            object->SetParentPrimitive(&owner);
            object->Serialize(ar);
            CPrimitive* adopted = AdoptObject(std::move(object));
            if (kind == 4)
                rowBased->SetBackground(4, rowBased->BackgroundObject(), adopted);
            else
                rowBased->SetBackground(kind, adopted, rowBased->BackgroundImage());
        } else {
            rowBased->SetBackground(kind, rowBased->BackgroundObject(), rowBased->BackgroundImage());
        }
    }
}

// ---------------------------------------------------------------------------
// Embedded primitives

void CWindow2D::Data::SerializeEmbeddedObjects(CArchive& ar)
{
    // The engine's record just wrote (or read) the map's entries; one
    // primitive record follows per entry, without keys or counts, in the
    // order of the framework's hash table filled in that record's order.
    auto& map = engineWindow.DisplayData().EmbeddedMap();
    const std::vector<uint16_t> order = CMyMapWordToObj<CMyBitmapDWord>::HashOrder(map.RecordOrder());
    if (ar.IsStoring()) {
        for (const uint16_t key : order) {
            const CMyDataTemp<CMyBitmapDWord>* entry = map.LookupEntry(key);
            if (entry && entry->m_nRefCount > 0 && entry->m_pData && entry->m_pData->Value())
                entry->m_pData->Value()->Serialize(ar);
        }
        return;
    }
    for (const uint16_t key : order) {
        const CMyDataTemp<CMyBitmapDWord>* entry = map.LookupEntry(key);
        CMyBitmapDWord* payload = entry ? entry->m_pData.get() : nullptr;
        if (!payload)
            continue;
        std::unique_ptr<CPrimitive> object = MakeRecordObject(payload->Kind());
        if (!object)
            Refuse(ar, CArchiveException::badClass);
        object->Serialize(ar);
        if (payload->Kind() == orvia::engine2d::kElementMovie)
            PresentLoadedMovie(object.get());
        if (auto* image = dynamic_cast<C2DTextImage*>(object.get()); image && !image->HasPicture()) {
            // The others still load; the operator hears of each missing one.
            orvia::PromptRequest request = orvia::PromptRequest::FromType(
                QStringLiteral("%1 \"%2\" cannot be loaded in text window \"%3\"")
                    .arg(object->GetTypeName(), orvia::Cp1252ToUtf16(image->GetName()), name),
                orvia::MB_ICONEXCLAMATION, orvia::IDOK);
            orvia::ServiceOrDefault<orvia::PromptService>().Ask(request);
        }
        payload->SetValue(AdoptObject(std::move(object)));
    }
}

// ---------------------------------------------------------------------------
// Element nodes

void CWindow2D::Data::SerializeElementNodes(CArchive& ar, int32_t version)
{
    const auto& elements = engineWindow.DisplayData().ElementList().Elements();
    for (size_t index = 0; index < elements.size(); ++index) {
        CMyElementObj* element = elements[index].get();
        if (!element || element->IsDeleted())
            continue;
        try {
            SerializeElementNode(ar, element, version);
            if (version < 14 || element->Kind() != e2d::kElementRowBased)
                continue;
            // The character nodes of a template's rows follow, one per
            // character that is not a space.
            const CLegacyRowBased* rowBased = static_cast<CLegacy2DElement*>(element)->RowBased();
            if (!rowBased)
                continue;
            // Read back, the nodes of a template no effect applies to are
            // dropped at once. Storing and loading walk the same characters
            // of every row, so the record stays in step.
            const bool dropOnLoad = ar.IsLoading() && !owner.FindTextFX(element, nullptr);
            for (const auto& row : rowBased->LegacyRowArray()) {
                if (!row)
                    continue;
                for (const CLegacyRowEntry& entry : row->Entries()) {
                    CMyCharObj* character = entry.GetCharacter();
                    if (!character || character->IsSpace())
                        continue;
                    SerializeElementNode(ar, character, version);
                    if (dropOnLoad)
                        ReleaseCharNode(character);
                }
            }
        } catch (...) {
            // A record that cannot be read leaves no half-read nodes behind:
            // &owner element and every later one give theirs back.
            if (ar.IsLoading())
                owner.ReleaseCharNodes(index);
            throw;
        }
    }
}

namespace {

constexpr const char* kNodeHolder = "CWindow2D::SerializeElementNode";

// One character node as the node stream keeps it: the node's record, the
// primitive's type id and record, then the active transformation.
void StoreCharNode(CArchive& ar, CNode& node)
{
    CPrimitive* primitive = node.GetPrimitive();
    node.Serialize(ar, nullptr);
    ar << static_cast<uint32_t>(primitive->GetTypeId());
    primitive->Serialize(ar);
    node.SerializeTransformations(ar, CTransformation::FrameRange{}, false);
}

} // namespace

bool CWindow2D::Data::InsideSaveRange(const CNode& node) const
{
    int32_t first = -1;
    int32_t last = -1;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    // Without a document (a copy to the clipboard, a tool) the range is open.
    if (!host || !host->SaveRange(owner, &first, &last))
        return true;
    if (last != -1 && node.GetStartFrame() > last)
        return false;
    if (first != -1 && node.GetEndFrame() < first)
        return false;
    return true;
}

std::optional<CWindow2D::Data::SavedNodeFrames> CWindow2D::Data::MoveNodeIntoSaveRange(CNode& node)
{
    CNode* windowNode = owner.GetOwnerNode();
    if (!windowNode || !advancedTextFX.load())
        return std::nullopt;
    int32_t first = -1;
    int32_t last = -1;
    if (const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>())
        host->SaveRange(owner, &first, &last);
    SavedNodeFrames saved;
    saved.start = node.GetStartFrame();
    saved.end = node.GetEndFrame();
    saved.shown = node.GetPrimitive()->IsVisible();
    const bool endedBefore = first != -1 && node.GetEndFrame() < first;
    node.SetStartFrame(windowNode->GetStartFrame(), true);
    node.GetPrimitive()->SetVisible(false, 1);
    if (endedBefore)
        SetCharNodeEnd(node, windowNode->GetEndFrame());
    return saved;
}

void CWindow2D::Data::RestoreNodeFrames(CNode& node, const SavedNodeFrames& saved)
{
    // The length first (at the moved start), then the start: the end follows.
    SetCharNodeEnd(node, node.GetStartFrame() + (saved.end - saved.start));
    node.SetStartFrame(saved.start, true);
    node.GetPrimitive()->SetVisible(saved.shown, 1);
}

// Reads one character node into the element's node field (one reference).
void CWindow2D::Data::LoadCharNode(CArchive& ar, CMyElementObj* element)
{
    // Without the character primitive's class the node cannot be read, and
    // the rest of the record cannot be found.
    if (!orvia::ServiceOrDefault<orvia::PrimitiveFactory>().HasMaker(orvia::ptype::AnimatedElement))
        Refuse(ar, CArchiveException::badSchema);
    // The element holds the node from the start, so that a failing read
    // leaves it to ReleaseCharNodes.
    CNode* node = new CNode(nullptr, nullptr, true);
    node->AddRef(kNodeHolder);
    if (CNode* previous = element->Node())
        previous->Release(kNodeHolder);
    element->SetNode(node);
    node->Serialize(ar, nullptr);
    if (ReadDword(ar) != static_cast<uint32_t>(orvia::ptype::AnimatedElement))
        Refuse(ar, CArchiveException::badSchema);
    std::unique_ptr<CPrimitive> made = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(orvia::ptype::AnimatedElement);
    auto* animated = dynamic_cast<orvia::ICharElementPrimitive*>(made.get());
    if (!animated)
        Refuse(ar, CArchiveException::badSchema);
    CPrimitive* primitive = made.release();
    node->SetPrimitive(primitive);
    primitive->SetOwnerNode(node);
    primitive->Serialize(ar);
    animated->SetWindow(&owner);
    animated->SetElement(element);
    bool more = true;
    while (more) {
        auto transformation = std::make_unique<CTransformation>(QString(), node);
        more = transformation->Serialize(ar, CTransformation::FrameRange{}, false);
        if (transformation->GetName().isEmpty())
            transformation->SetName(QStringLiteral("Default"));
        delete node->RemoveTransformation(transformation->GetName());
        node->AddTransformationObject(transformation.release());
    }
}

void CWindow2D::Data::SerializeElementNode(CArchive& ar, CMyElementObj* element, int32_t version)
{
    if (ar.IsStoring()) {
        CNode* node = element->Node();
        const bool withNode = node && node->GetPrimitive();
        // A node outside the document's save range is moved in (and hidden)
        // for the write, and only with advanced text effects on.
        std::optional<SavedNodeFrames> moved;
        bool stored = withNode;
        if (withNode && !InsideSaveRange(*node)) {
            moved = MoveNodeIntoSaveRange(*node);
            stored = moved.has_value();
        }
        try {
            WriteFlag(ar, stored);
            if (stored) {
                hasFXNodes = true;
                StoreCharNode(ar, *node);
            }
            if (version >= 14) {
                const CMyElementObj* blur = element->GetBlurElement();
                CNode* blurNode = blur ? blur->Node() : nullptr;
                const bool withBlur = stored && blurNode && blurNode->GetPrimitive();
                WriteFlag(ar, withBlur);
                if (withBlur)
                    StoreCharNode(ar, *blurNode);
            }
        } catch (...) {
            if (moved)
                RestoreNodeFrames(*node, *moved);
            throw;
        }
        if (moved)
            RestoreNodeFrames(*node, *moved);
        return;
    }
    if (ReadDword(ar) != 0) {
        hasFXNodes = true;
        LoadCharNode(ar, element);
    }
    if (version < 14)
        return;
    if (ReadDword(ar) != 0) {
        CMyElementObj* blur = element->GetBlurElement();
        if (!blur)
            Refuse(ar, CArchiveException::badSchema);
        LoadCharNode(ar, blur);
    }
}
