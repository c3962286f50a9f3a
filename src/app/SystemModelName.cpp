#include "app/SystemModelName.h"

#include "platform/registry/RegistryStore.h"

#include <array>

namespace orvia {

namespace {

constexpr int32_t kLastBoardModelCode = 34;

// Codes 0 to 34: the output hardware the system can be configured for; the
// codes without an entry are kept for models to come.
constexpr std::array<const char*, kLastBoardModelCode + 1> kBoardModels = {
    "GPU Output",      // 0
    "Virtual Output",  // 1
    "SD Board",        // 2
    "SD Board Dual",   // 3
    "HD Board",        // 4
    "HD Board Dual",   // 5
    "Vexo",            // 6
    "Vexo2",           // 7
};

} // namespace

int32_t SystemModelCode()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("System Model"),
                                                    kWorkstationModelCode);
}

QString SystemModelName(int32_t code)
{
    if (code == kWorkstationModelCode)
        return QStringLiteral("Workstation");
    if (code >= 0 && code <= kLastBoardModelCode) {
        const char* name = kBoardModels[static_cast<size_t>(code)];
        if (name)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("Unknown");
}

} // namespace orvia
