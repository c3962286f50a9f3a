#include "ui/clipdevices/ClipFileDoc.h"

#include "ui/clipdevices/clippanel/ClipFileView.h"

void CClipFileDoc::Serialize(CArchive& ar)
{
    if (m_view)
        m_view->Serialize(ar);
}
