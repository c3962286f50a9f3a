// CWindow2D: cutting the laid-out elements into text blocks (a line of a
// text or roll window, a word of a crawl, a character of a type-on or spline
// window, an embedded object on its own, a template as a block with one child
// block per row) and into element groups for the vertex buffers of dynamic
// text.
//
// Deferral: a character that embeds an object while the scene draws front
// first, or one whose rotation record turns it upside down, is kept back and
// added after the others of its block or group, so that it is drawn last.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/GLSelect.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/TextBlock.h"
#include "text/window/TextBlockMap.h"

#include <chrono>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint16_t kNoRotation = 0xFFFF;

// Upside down by the element's rotation record (characters only).
bool IsRotatedUpsideDown(const CMyElementObj* element, const CMyDisplayData& data, bool frontFirst)
{
    if (element->Kind() != orvia::engine2d::kElementCharacter || element->Key() == kNoRotation)
        return false;
    const CMyRotationRecord* record = data.RotationMap().Lookup(element->Key());
    return record && record->IsUpsideDown(frontFirst);
}

// Whether a character goes after the others of its block: it embeds an
// object (only when `byObject`) while the scene draws front first, or its
// rotation record turns it upside down.
bool IsDeferred(const CMyElementObj* element, const CMyDisplayData& data, bool frontFirst, bool byObject)
{
    if (byObject && frontFirst && element->IsImage())
        return true;
    return IsRotatedUpsideDown(element, data, frontFirst);
}

// The milliseconds of a steady tick counter (the seed of a new type-on order).
uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The groups being collected: a normal and a deferred list, closed into the
// caller's multimap under increasing group numbers.
class GroupCollector
{
public:
    explicit GroupCollector(CWindow2D::ElementGroups& out) : m_out(out) {}

    bool IsOpen() const { return !m_normal.empty() || !m_deferred.empty(); }
    int16_t FirstLine() const { return m_firstLine; }

    void Add(CMyElementObj* element, bool deferred)
    {
        if (!IsOpen())
            m_firstLine = element->Line();
        (deferred ? m_deferred : m_normal).push_back(element);
    }
    // Puts the open group (deferred elements last) under the next number.
    void Close()
    {
        if (!IsOpen())
            return;
        for (CMyElementObj* element : m_normal)
            m_out.insert({m_number, element});
        for (CMyElementObj* element : m_deferred)
            m_out.insert({m_number, element});
        m_normal.clear();
        m_deferred.clear();
        ++m_number;
    }

private:
    CWindow2D::ElementGroups& m_out;
    std::vector<CMyElementObj*> m_normal;
    std::vector<CMyElementObj*> m_deferred;
    int32_t m_number = 0;
    int16_t m_firstLine = 0;
};

} // namespace

bool CWindow2D::RebuildTextBlocks(CGL* gl)
{
    // The old blocks go first; without a view to release them through, the
    // map is emptied here, so that no old block stays among the new ones.
    ReleaseTextBlocks(gl);
    if (m_state->textBlocks)
        m_state->textBlocks->Clear(true, true, gl);
    CTextBlockMap* map = EnsureTextBlocks();
    map->SetTopFirst(m_state->rollDirection == 1);
    map->SetLeftFirst(m_state->crawlDirection == 1);

    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    std::unique_ptr<CTextBlock> block;
    int32_t counter = 0;
    int32_t lastLine = -1;
    const CMyCharObj* lastChar = nullptr;
    bool startNew = false;
    bool compile = true;
    std::list<CMyElementObj*> deferred;

    auto finish = [&]() {
        if (block)
            FinishTextBlock(map, block.release(), &deferred, compile ? 1 : 0, gl);
        compile = true;
    };
    auto begin = [&](const CMyElementObj* element) {
        finish();
        block = std::make_unique<CTextBlock>(element->Kind() == orvia::engine2d::kElementRowBased);
        ++counter;
        block->m_nSequenceKey = counter;
        block->m_nGroup = element->Line();
        lastLine = element->Line();
        startNew = false;
    };

    for (const auto& owned : data.ElementList().Elements()) {
        CMyElementObj* e = owned.get();
        if (!e || e->IsDeleted() || e->AnimationMode())
            continue;
        const uint8_t kind = e->Kind();
        bool starts = false;
        if (kind == orvia::engine2d::kElementCharacter) {
            const auto* c = static_cast<const CMyCharObj*>(e);
            if (c->IsSpace()) {
                if (m_state->kind == kCrawl || m_state->kind == kSpline)
                    startNew = true;
                continue;
            }
            if (e->Line() == lastLine) {
                if (m_state->kind == kTypeOn || m_state->kind == kSpline)
                    startNew = true;
                else if (m_state->kind == kCrawl && (!lastChar || !c->IsNextTo(lastChar)))
                    startNew = true;
            } else {
                startNew = true;
            }
            lastChar = c;
            starts = startNew;
        } else if (kind == orvia::engine2d::kElementRowBased) {
            starts = true;
            lastChar = nullptr;
        } else if (e->IsImage()) {
            starts = true;
            lastChar = nullptr;
        } else {
            starts = startNew;
        }
        if (starts || !block)
            begin(e);

        if (kind == orvia::engine2d::kElementCharacter) {
            if (IsDeferred(e, data, frontFirst, true))
                deferred.push_back(e);
            else
                block->m_elements.push_back(e);
        } else if (kind == orvia::engine2d::kElementRowBased) {
            AddRowBlocks(block.get(), e);
            if (m_state->kind == kTypeOn && block->Children())
                counter += static_cast<int32_t>(block->Children()->size());
            startNew = true;
        } else if (e->IsImage()) {
            startNew = true;
            // Moving objects (flipbooks, movies) cannot live in a display list.
            compile = kind == orvia::engine2d::kElementImage;
            if (frontFirst)
                deferred.push_back(e);
            else
                block->m_elements.push_back(e);
        } else {
            block->m_elements.push_back(e);
        }
    }
    finish();

    if (m_state->randomTypeOn) {
        const bool inPbuffer = orvia::CurrentContextType() == ContextTypePBuf;
        SeedTypeOnRandom(inPbuffer, TickCount());
        map->ShuffleOrder([this]() { return NextTypeOnRandom(); });
        if (m_state->kind == kTypeOn)
            map->Renumber(1);
    } else {
        map->BuildEntryChain(m_state->kind == kCrawl   ? CTextBlockMap::kHorizontal
                             : m_state->kind == kRoll ? CTextBlockMap::kVertical
                                                : 0);
    }

    PlacePauseKeys(false);
    m_state->lastTypeOnPos = 0;
    return true;
}

bool CWindow2D::AddRowBlocks(CTextBlock* parent, CMyElementObj* rowBased)
{
    if (!parent || !parent->Children() || !rowBased || rowBased->Kind() != orvia::engine2d::kElementRowBased)
        return false;
    auto* element = dynamic_cast<CLegacy2DElement*>(rowBased);
    CLegacyRowBased* rb = element ? element->RowBased() : nullptr;
    if (!rb)
        return false;
    CTextBlockMap* children = parent->Children();
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    int32_t nextKey = m_state->kind == kTypeOn ? parent->m_nSequenceKey : 0;
    std::unique_ptr<CTextBlock> block;
    std::list<CMyElementObj*> deferred;

    auto finish = [&]() {
        if (block)
            FinishTextBlock(children, block.release(), &deferred, 1, nullptr);
    };
    // One pass over the character or the underline entries of every row;
    // false when a block cannot be allocated.
    auto pass = [&](bool underlines) {
        for (int32_t i = 0; i < rb->RowCount(); ++i) {
            CLegacyRow* row = rb->GetRow(i, false);
            if (!row)
                continue;
            const std::vector<CLegacyRowEntry>& entries = underlines ? row->UnderlineEntries() : row->Entries();
            bool startNew = true;
            for (const CLegacyRowEntry& entry : entries) {
                CMyCharObj* c = entry.GetCharacter();
                if (!c || entry.IsHidden() || c->IsSpace())
                    continue;
                if (startNew) {
                    finish();
                    block.reset(new (std::nothrow) CTextBlock(false));
                    if (!block)
                        return false;
                    block->m_nSequenceKey = nextKey++;
                    block->m_dScale = row->GetScalingValue();
                    block->m_nGroup = i;
                    startNew = false;
                }
                if (m_state->kind == kTypeOn) {
                    startNew = true;
                    block->m_elements.push_back(c);
                } else if (IsDeferred(c, data, frontFirst, !underlines)) {
                    deferred.push_back(c);
                } else {
                    block->m_elements.push_back(c);
                }
            }
        }
        return true;
    };
    if (!pass(false) || !pass(true))
        return false;
    finish();
    return true;
}

bool CWindow2D::FinishTextBlock(CTextBlockMap* map, CTextBlock* block, std::list<CMyElementObj*>* deferred,
                                uint8_t compile, CGL* gl)
{
    if (!map || !block)
        return false;
    if (deferred) {
        block->m_elements.splice(block->m_elements.end(), *deferred);
        deferred->clear();
    }
    GetElementListBounds(&block->m_rect, block->m_elements);
    // A template's block has no elements of its own: it spans its rows.
    if (const CTextBlockMap* children = block->Children()) {
        const Rect32& inner = children->Bounds();
        Rect32& r = block->m_rect;
        r = {std::min(r.left, inner.left), std::min(r.top, inner.top), std::max(r.right, inner.right),
             std::max(r.bottom, inner.bottom)};
    }
    map->AddBounds(block->m_rect);
    if (m_state->typeOnOption1)
        block->m_fFade = 0.0f;
    m_state->typeOnPos = -1;
    m_state->typeOnTotal = -1;
    if (compile && !block->HasChildren())
        DrawTextBlock(block, nullptr, compile, gl);

    int32_t key = block->m_nSequenceKey;
    const Rect32& r = block->m_rect;
    if (m_state->kind == kText || m_state->kind == kRoll) {
        if (m_state->legacyFontTable)
            key = block->m_nGroup;
        else
            key = m_state->rollDirection == 1 ? r.bottom : -r.top;
    } else if (m_state->kind == kCrawl || m_state->kind == kSpline) {
        key = m_state->crawlDirection == 1 ? r.right : -r.left;
    }
    map->Insert(key, block);
    return true;
}

// Lines, words or characters of the element list as groups: E_POINTER
// for a null map, else S_OK.
CWindow2D::HRESULT CWindow2D::GroupElements(ElementGroups* out, bool includeRowBased, bool includeSpaces)
{
    if (!out)
        return orvia::E_POINTER;
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    const bool wordWise = m_state->kind == kCrawl || m_state->kind == kSpline;
    const bool oneEach = m_state->kind == kTypeOn || m_state->kind == kSpline;
    GroupCollector groups(*out);

    for (const auto& owned : data.ElementList().Elements()) {
        CMyElementObj* e = owned.get();
        if (!e || e->IsDeleted() || e->AnimationMode())
            continue;
        const uint8_t kind = e->Kind();
        if (kind == orvia::engine2d::kElementRowBased) {
            if (!includeRowBased)
                continue;
            groups.Close();
            groups.Add(e, false);
            groups.Close();
            continue;
        }
        if (kind != orvia::engine2d::kElementCharacter) {
            if (e->IsImage()) {
                groups.Close();
                groups.Add(e, false);
                groups.Close();
            } else {
                groups.Add(e, false);
            }
            continue;
        }
        const auto* c = static_cast<const CMyCharObj*>(e);
        if (c->IsSpace()) {
            if (wordWise)
                groups.Close();
            if (includeSpaces)
                groups.Add(e, false);
            continue;
        }
        if (groups.IsOpen() && (oneEach || e->Line() != groups.FirstLine()))
            groups.Close();
        groups.Add(e, IsDeferred(e, data, frontFirst, true));
    }
    groups.Close();
    return orvia::S_OK;
}

// Region 0: GroupElements (out, false, includeSpaces); -1: E_INVALIDARG;
// a region without a template: E_POINTER; else the template's rows.
CWindow2D::HRESULT CWindow2D::GroupRegionElements(ElementGroups* out, int32_t region, bool includeSpaces)
{
    if (region == 0)
        return GroupElements(out, false, includeSpaces);
    if (region == -1)
        return orvia::E_INVALIDARG;
    if (!out)
        return orvia::E_POINTER;
    CLegacy2DElement* element = GetTemplateElement(region);
    CLegacyRowBased* rb = element ? element->RowBased() : nullptr;
    if (!rb)
        return orvia::E_POINTER;
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    GroupCollector groups(*out);

    for (const bool underlines : {false, true}) {
        for (const std::unique_ptr<CLegacyRow>& row : rb->LegacyRowArray()) {
            if (!row)
                continue;
            const std::vector<CLegacyRowEntry>& entries = underlines ? row->UnderlineEntries() : row->Entries();
            bool startNew = true;
            for (const CLegacyRowEntry& entry : entries) {
                CMyCharObj* c = entry.GetCharacter();
                if (!c || entry.IsHidden() || (c->IsSpace() && !includeSpaces))
                    continue;
                if (startNew || m_state->kind == kTypeOn)
                    groups.Close();
                startNew = false;
                groups.Add(c, IsDeferred(c, data, frontFirst, !underlines));
            }
        }
    }
    groups.Close();
    return orvia::S_OK;
}
