#include "effects/cuts/CutEffectFactory.h"

#include "effects/cuts/CutEffect.h"
#include "effects/cuts/CutEffectParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"

namespace orvia {

std::unique_ptr<IOutputCutEffect> CCutEffectFactory::CreateEffect(const QString& name, int32_t length, bool outOnTop)
{
    return CCutEffect::CreateEffect(name, length, outOnTop, nullptr);
}

std::unique_ptr<IOutputCutEffect> CCutEffectFactory::CreateEffectFromRecord(std::span<const uint8_t> record)
{
    QString name;
    std::unique_ptr<CCutEffectParams> params;
    try {
        CMemFile file{record};
        CArchive ar(&file, CArchive::load);
        params = LoadNamedCutEffect(ar, &name);
        ar.Abort();
    } catch (const CArchiveException& e) {
        CLogger::Instance().Log(1, "Effects", "Bad cut effect record: %s", e.what());
        return nullptr;
    } catch (const CFileException& e) {
        CLogger::Instance().Log(1, "Effects", "Bad cut effect record: %s", e.what());
        return nullptr;
    }
    return CCutEffect::CreateEffect(name, 0, false, params.get());
}

} // namespace orvia
