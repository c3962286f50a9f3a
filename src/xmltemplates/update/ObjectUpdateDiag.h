#pragma once

// C3DObjUpdateDiag: the "3D Objects" page: the model files of the 3D
// objects shown in Alt+T and the textures their texture iteration offers
// for the template update, numbered from 0 across both. Apply replaces the
// textures first, then the models; an empty value is never applied.

#include "xmltemplates/update/FileUpdateDiag.h"

#include <vector>

namespace orvia::xmltemplates {

class C3DObjUpdateDiag : public CFileUpdateDiag
{
public:
    // The texture iteration's kind for the template update.
    static constexpr int32_t kTemplateUpdateTextures = 4;

    explicit C3DObjUpdateDiag(CTimelineDoc* document);

    void CollectEntries() override;
    void ApplyUpdates() override;
    int ReplacedModels() const { return m_models; }
    int ReplacedTextures() const { return m_textures; }

private:
    // The texture handle of each entry (null for a model row), index for
    // index with the entries: handles are pointers, wider than an entry's
    // element number.
    std::vector<void*> m_textureHandles;
    int m_models = 0;
    int m_textures = 0;
};

} // namespace orvia::xmltemplates
