#include "text/window/TextLineCollector.h"

#include "scene/graph/SceneGraph.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/window/Window2D.h"

namespace {

// The character as text: the whole code, so that text beyond 8 bits reads
// as it shows.
QString CharacterText(const CMyCharObj& character)
{
    const char32_t code = character.Code();
    return QString::fromUcs4(&code, 1);
}

const CMyCharObj* AsCharacter(const CMyElementObj* element)
{
    if (!element || element->IsDeleted() || element->Kind() != orvia::engine2d::kElementCharacter) {
        return nullptr;
    }
    return dynamic_cast<const CMyCharObj*>(element);
}

} // namespace

CTextLineCollector::CTextLineCollector(CSceneGraph* scene) : m_scene(scene) {}

QStringList* CTextLineCollector::AppendNonEmpty(QStringList* dest, const QStringList* source)
{
    if (!dest || !source) {
        return dest;
    }
    for (const QString& line : *source) {
        if (!line.isEmpty()) {
            dest->append(line);
        }
    }
    return dest;
}

const QStringList* CTextLineCollector::NonEmptyOrNull(const QStringList& lines)
{
    return lines.isEmpty() ? nullptr : &lines;
}

const QStringList* CTextLineCollector::CollectFreeTextLines(CWindow2D* window)
{
    if (!m_scene || !window) {
        return nullptr;
    }
    m_line.clear();
    m_regionLines.clear();
    m_row = 1;
    bool taken = false;
    for (const auto& element : window->LegacyWindow().DisplayData().ElementList().Elements()) {
        const CMyCharObj* character = AsCharacter(element.get());
        if (!character) {
            continue;
        }
        if (character->Line() != m_row) {
            if (!m_line.isEmpty()) {
                m_regionLines.append(m_line);
                m_line.clear();
            }
            m_row = character->Line();
        }
        m_line += CharacterText(*character);
        taken = true;
    }
    if (taken) {
        m_regionLines.append(m_line);
    }
    return NonEmptyOrNull(m_regionLines);
}

const QStringList* CTextLineCollector::CollectTemplateLines(CWindow2D* window, int32_t region)
{
    if (!m_scene || !window) {
        return nullptr;
    }
    m_line.clear();
    m_regionLines.clear();
    const CLegacyRowBased* textRegion = window->LegacyWindow().DisplayData().ElementList().GetTextRegionPtr(region);
    if (!textRegion) {
        return nullptr;
    }
    for (int32_t r = 0; r < textRegion->RowCount(); ++r) {
        m_line.clear();
        m_row = r;
        if (const CLegacyRow* row = textRegion->GetRow(r, false)) {
            for (const CLegacyRowEntry& entry : row->Entries()) {
                const CMyCharObj* character = AsCharacter(entry.GetCharacter());
                if (character && !character->IsUnderline()) {
                    m_line += CharacterText(*character);
                }
            }
        }
        m_line = m_line.trimmed();
        if (!m_line.isEmpty()) {
            m_regionLines.append(m_line);
        }
    }
    return NonEmptyOrNull(m_regionLines);
}

const QStringList* CTextLineCollector::CollectWindowLines(CWindow2D* window)
{
    if (!window) {
        return CollectSceneLines();
    }
    if (!m_scene) {
        return nullptr;
    }
    m_windowLines.clear();
    AppendNonEmpty(&m_windowLines, CollectFreeTextLines(window));
    const int32_t regions = window->LegacyWindow().DisplayData().ElementList().GetNumberOfTextRegions();
    for (int32_t region = 1; region < regions; ++region) {
        AppendNonEmpty(&m_windowLines, CollectTemplateLines(window, region));
    }
    return NonEmptyOrNull(m_windowLines);
}

const QStringList* CTextLineCollector::CollectSceneLines()
{
    if (!m_scene) {
        return nullptr;
    }
    m_sceneLines.clear();
    for (CPrimitive* primitive = m_scene->GetNextTextWindow(nullptr, false); primitive;
         primitive = m_scene->GetNextTextWindow(primitive, false)) {
        auto* window = dynamic_cast<CWindow2D*>(primitive);
        if (!window || primitive->GetTypeId() == orvia::ptype::ClockTimer) {
            continue;
        }
        AppendNonEmpty(&m_sceneLines, CollectWindowLines(window));
    }
    return NonEmptyOrNull(m_sceneLines);
}
