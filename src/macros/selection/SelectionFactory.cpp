#include "macros/selection/SelectionFactory.h"

#include "macros/selection/Selection.h"

namespace orvia::macros {

views::ISelectionObject* CSelectionFactory::CreateSelection(views::ISelectionTarget& target)
{
    return new CSelection(&target);
}

} // namespace orvia::macros
