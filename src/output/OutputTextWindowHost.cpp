#include "output/OutputTextWindowHost.h"

#include "output/FrameBufferTextView.h"
#include "output/ports/TextWindowDocuments.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "text/ports/FontCatalogue.h"

#include <algorithm>
#include <mutex>

namespace orvia {

void COutputTextWindowHost::AddOutput(const ISceneOutput& output, CFrameBufferTextView& view,
                                      ITextWindowView* documentView, int32_t pixelAspectMode)
{
    std::unique_lock lock(m_outputsLock);
    const Entry entry{&output, &view, documentView ? documentView : &view, pixelAspectMode};
    auto found = std::find_if(m_outputs.begin(), m_outputs.end(), [&](const Entry& e) { return e.output == &output; });
    if (found != m_outputs.end())
        *found = entry;
    else
        m_outputs.push_back(entry);
    if (!m_current)
        m_current = &output;
}

void COutputTextWindowHost::RemoveOutput(const ISceneOutput& output)
{
    std::unique_lock lock(m_outputsLock);
    std::erase_if(m_outputs, [&](const Entry& e) { return e.output == &output; });
    if (m_current == &output)
        m_current = m_outputs.empty() ? nullptr : m_outputs.front().output;
}

bool COutputTextWindowHost::HasOutput(const ISceneOutput& output) const
{
    std::shared_lock lock(m_outputsLock);
    return FindLocked(&output) != nullptr;
}

bool COutputTextWindowHost::SetCurrentOutput(const ISceneOutput& output)
{
    std::unique_lock lock(m_outputsLock);
    if (!FindLocked(&output))
        return false;
    m_current = &output;
    return true;
}

const COutputTextWindowHost::Entry* COutputTextWindowHost::FindLocked(const ISceneOutput* output) const
{
    if (!output)
        return nullptr;
    auto found = std::find_if(m_outputs.begin(), m_outputs.end(), [&](const Entry& e) { return e.output == output; });
    return found != m_outputs.end() ? &*found : nullptr;
}

int32_t COutputTextWindowHost::OutputWidth(const CPrimitive& primitive) const
{
    // The scene is asked before the host's lock is taken: the host never
    // waits for a scene while it holds its lock.
    const ISceneOutput* output = primitive.GetFrameBuffer();
    std::shared_lock lock(m_outputsLock);
    const Entry* entry = FindLocked(output);
    return entry ? entry->view->GetOutputWidth() : 0;
}

double COutputTextWindowHost::PixelAspect(const CPrimitive* primitive) const
{
    const ISceneOutput* output = primitive ? primitive->GetFrameBuffer() : nullptr;
    std::shared_lock lock(m_outputsLock);
    const Entry* entry = FindLocked(primitive ? output : m_current);
    if (!entry || entry->pixelAspectMode == kSquarePixels)
        return 1.0;
    const double aspect = entry->view->GetCanvas().GetPixelAspect();
    // A standard without a valid aspect counts as square.
    return aspect > 0.0 ? aspect : 1.0;
}

bool COutputTextWindowHost::FindCatalogueFont(const QString& name, bool byHotKey, LOGFONTA* font,
                                              EFFPAR* effects) const
{
    text::IFontCatalogue* catalogue = text::FontCatalogue();
    return catalogue && catalogue->FindCatalogueFont(name, byHotKey, font, effects);
}

bool COutputTextWindowHost::IsScenePlaying(const CPrimitive& primitive) const
{
    const ISceneOutput* output = primitive.GetFrameBuffer();
    {
        std::shared_lock lock(m_outputsLock);
        if (!FindLocked(output))
            return false;
    }
    // The output outlives its entry's scenes; it is asked outside the lock.
    return output->IsPlaying() || output->IsPlayRequested();
}

void COutputTextWindowHost::SetDocuments(const ITextWindowDocuments* documents)
{
    std::unique_lock lock(m_outputsLock);
    m_documents = documents;
}

QString COutputTextWindowHost::SceneFileName(const CPrimitive& primitive) const
{
    const CSceneGraph* scene = primitive.GetSceneGraph();
    std::shared_lock lock(m_outputsLock);
    // The documents answer from what they hold, without a scene lock.
    return scene && m_documents ? m_documents->SceneFileName(*scene) : QString();
}

bool COutputTextWindowHost::SaveRange(const CPrimitive& primitive, int32_t* first, int32_t* last) const
{
    const CSceneGraph* scene = primitive.GetSceneGraph();
    std::shared_lock lock(m_outputsLock);
    return scene && m_documents && m_documents->SaveRange(*scene, first, last);
}

ITextLayoutView* COutputTextWindowHost::LayoutView(const CPrimitive& primitive) const
{
    // The scene is asked before the host's lock is taken: the host never
    // waits for a scene while it holds its lock.
    const ISceneOutput* output = primitive.GetFrameBuffer();
    std::shared_lock lock(m_outputsLock);
    const Entry* entry = FindLocked(output);
    return entry ? entry->view : nullptr;
}

ITextWindowView* COutputTextWindowHost::DocumentView(const CPrimitive& primitive) const
{
    // The scene is asked before the host's lock is taken: the host never
    // waits for a scene while it holds its lock.
    const ISceneOutput* output = primitive.GetFrameBuffer();
    std::shared_lock lock(m_outputsLock);
    const Entry* entry = FindLocked(output);
    return entry ? entry->documentView : nullptr;
}

} // namespace orvia
