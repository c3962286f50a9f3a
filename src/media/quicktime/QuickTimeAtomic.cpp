#include "media/quicktime/QuickTimeAtomic.h"

namespace orvia::qt {

namespace {

// Holds the interface's section for one call, also when the call throws.
class SectionScope
{
public:
    explicit SectionScope(ICriticalSection& section) : m_section(section) { m_section.Lock(0); }
    ~SectionScope() { m_section.Unlock(); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

private:
    ICriticalSection& m_section;
};

} // namespace

#define ORVIA_QT_CALL(result, name, params, args, failure)                                                       \
    result IQuickTimeAtomic::name params                                                                         \
    {                                                                                                            \
        SectionScope scope(*this);                                                                               \
        return IQuickTime::name args;                                                                            \
    }
#define ORVIA_QT_VOID_CALL(name, params, args)                                                                   \
    void IQuickTimeAtomic::name params                                                                           \
    {                                                                                                            \
        SectionScope scope(*this);                                                                               \
        IQuickTime::name args;                                                                                   \
    }
#include "media/quicktime/QuickTimeCalls.def"
#undef ORVIA_QT_CALL
#undef ORVIA_QT_VOID_CALL

} // namespace orvia::qt
