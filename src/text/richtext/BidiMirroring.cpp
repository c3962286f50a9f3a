#include "text/richtext/BidiMirroring.h"

#include "text/richtext/BidiParagraph.h"

#include <hb.h>

namespace orvia {

namespace {

hb_codepoint_t MirrorOf(hb_unicode_funcs_t*, hb_codepoint_t unicode, void*)
{
    return BidiParagraph::Mirrored(unicode);
}

hb_unicode_funcs_t* MakeFuncs()
{
    hb_unicode_funcs_t* funcs = hb_unicode_funcs_create(hb_unicode_funcs_get_default());
    hb_unicode_funcs_set_mirroring_func(funcs, MirrorOf, nullptr, nullptr);
    hb_unicode_funcs_make_immutable(funcs);
    return funcs;
}

} // namespace

hb_unicode_funcs_t* BidiMirroringUnicodeFuncs()
{
    // Made on first use and kept for the life of the process, as HarfBuzz's own default functions are.
    static hb_unicode_funcs_t* const funcs = MakeFuncs();
    return funcs;
}

} // namespace orvia
