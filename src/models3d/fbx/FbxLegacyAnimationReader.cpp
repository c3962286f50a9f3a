#include "models3d/fbx/FbxLegacyAnimationReader.h"

#include "models3d/fbx/FBXParser.h"
#include "models3d/fbx/FbxNode.h"
#include "models3d/ports/FbxImportHost.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/services/ServiceSlot.h"

namespace orvia::fbx {

void FbxLegacyAnimationReader::ReadBlock(CArchive& ar)
{
    IFbxImportHost* host = Service<IFbxImportHost>();
    if (!host || !host->GetTargetScene()) {
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName,
                                QStringLiteral("an FBX animation block, without a canvas scene to read it for"));
    }
    // Nothing of the block is kept: the node goes when the block is read.
    FbxNode node;
    CFBXParser::SerializeLegacyAnimation(node, ar);
}

} // namespace orvia::fbx
