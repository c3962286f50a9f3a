#pragma once

// ITemplateUpdateView: the template-update view of the canvas document (the
// view that fills a template's fields). The document finds it among its
// views; when the canvas closes, the view's frame lays itself out again and
// the view takes the focus, so that the operator can go on filling fields.
//
// Implemented by: src/xmltemplates/update/TemplateUpdateAllObjsView.h

#include "document/ports/DocumentView.h"

namespace orvia {

class ITemplateUpdateView : public IDocumentView
{
public:
    // The frame recalculates its layout and the view gets the focus.
    virtual void ResumeAfterCanvasClosed() = 0;
};

} // namespace orvia
