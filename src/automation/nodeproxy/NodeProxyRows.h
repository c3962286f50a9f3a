#pragma once

// The groups of the node proxy's members, each added by its own file
// (NodeProxy<Group>.cpp) and laid out in member order by NodeProxyMap.cpp.
// A group not built yet adds neutral rows; building it replaces its file.

namespace orvia::automation {

class CMemberRows;

void AddNodeIdentityRows(CMemberRows& rows);   // NodeProxyIdentity.cpp
void AddNodeHierarchyRows(CMemberRows& rows);  // NodeProxyHierarchy.cpp
void AddNodePositionRows(CMemberRows& rows);   // NodeProxyPosition.cpp
void AddNodeTimingRows(CMemberRows& rows);     // NodeProxyTiming.cpp
void AddNodeTextRows(CMemberRows& rows);       // NodeProxyText.cpp
void AddNodeSurfacesRows(CMemberRows& rows);   // NodeProxySurfaces.cpp
void AddNodeMasksRows(CMemberRows& rows);      // NodeProxyMasks.cpp
void AddNodeServicesRows(CMemberRows& rows);   // NodeProxyServices.cpp

} // namespace orvia::automation
