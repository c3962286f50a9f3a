// The root object's font, key and diagnostic members: the font bar and
// palette objects, the font names of the font bar, font-style and colour keys pressed, font files added for
// this run of the program, error values as numbers and the memory reports.

#include "automation/root/OrviaObject.h"

#include "automation/AutomationMember.h"
#include "automation/ports/RootObjectHost.h"
#include "automation/root/InstalledFonts.h"
#include "media/quicktime/QuickTimeInterface.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "render/TextureManager.h"

namespace orvia::automation {

namespace {

// The memory diagnostics.
constexpr int32_t kDiagnosticHeapWalk = 0;
constexpr int32_t kDiagnosticHandleCount = 1;
constexpr int32_t kDiagnosticReinitialiseMovies = 2;
constexpr int32_t kDiagnosticMovieThreshold = 3;
constexpr int32_t kDiagnosticTexturePool = 4;
// The heaps diagnostic 0 walks: the process's, the movie library's, the
// run-time library's.
constexpr int32_t kHeapsOfProcess = 0;
constexpr int32_t kHeapsOfMovies = 1;
constexpr int32_t kHeapsOfRuntime = 2;

bool FontsVariantIsAbsent(const Variant& value)
{
    return value.Type() == VT_EMPTY || value.Type() == VT_ERROR;
}

} // namespace

void COrviaObject::FontKey(const QString& key)
{
    RunMember(this, "COrviaObject::FontKey",
              EntryLine("COrviaObject::FontKey", this, QStringLiteral(",tzHotKey=\"") + key + QStringLiteral("\"")), [&] {
                  if (IRootObjectHost* host = RootObjectHost())
                      host->ApplyFontKey(key);
              });
}

void COrviaObject::ColorKey(const QString& key)
{
    RunMember(this, "COrviaObject::ColorKey",
              EntryLine("COrviaObject::ColorKey", this, QStringLiteral(",tzColorKey=\"") + key + QStringLiteral("\"")),
              [&] {
                  // The main frame reads the key's name as its macro lines write it.
                  if (IRootObjectHost* host = RootObjectHost())
                      host->ApplyColorKeyByName(key);
              });
}

QString COrviaObject::FontNames()
{
    return RunMember(this, "COrviaObject::GetFontNames", EntryLine("COrviaObject::GetFontNames", this), [] {
        const IRootObjectHost* host = RootObjectHost();
        return host ? host->FontBoxNames().join(QLatin1Char(',')) : QString();
    });
}

CDispatchObject* COrviaObject::FontBar()
{
    return RunMember(this, "COrviaObject::GetFontBar", EntryLine("COrviaObject::GetFontBar", this), [] {
        IRootObjectHost* host = RootObjectHost();
        return host ? host->FontBarObject() : nullptr;
    });
}

CDispatchObject* COrviaObject::Palettes()
{
    return RunMember(this, "COrviaObject::GetPalettes", EntryLine("COrviaObject::GetPalettes", this), [] {
        IRootObjectHost* host = RootObjectHost();
        return host ? host->PaletteObject() : nullptr;
    });
}

int32_t COrviaObject::InstallFont(const Variant& path)
{
    return RunMember(this, "COrviaObject::InstallFont", EntryLine("COrviaObject::InstallFont", this), [&] {
        CInstalledFonts* fonts = InstalledFonts();
        QString file;
        if (!fonts || Failed(path.ChangeTypeToString(&file)))
            return 0;
        const int32_t added = fonts->Install(file);
        IRootObjectHost* host = RootObjectHost();
        if (host)
            host->AnnounceFontChange();
        return added;
    });
}

int32_t COrviaObject::UninstallFont(const Variant& path)
{
    return RunMember(this, "COrviaObject::UninstallFont", EntryLine("COrviaObject::UninstallFont", this), [&] {
        CInstalledFonts* fonts = InstalledFonts();
        QString file;
        if (!fonts || Failed(path.ChangeTypeToString(&file)))
            return 0;
        const bool removed = fonts->Uninstall(file);
        IRootObjectHost* host = RootObjectHost();
        if (host)
            host->AnnounceFontChange();
        return removed ? 1 : 0;
    });
}

bool COrviaObject::MemoryDiagnostic(const Variant& diagnostic, const Variant& argument)
{
    return RunMember(this, "COrviaObject::MemoryDiagnostic", EntryLine("COrviaObject::MemoryDiagnostic", this), [&] {
        Variant kind;
        Variant value;
        diagnostic.CopyDeref(&kind);
        argument.CopyDeref(&value);
        int32_t which = 0;
        if (FontsVariantIsAbsent(kind) || Failed(kind.ChangeTypeToI4(&which)))
            return false;
        IRootObjectHost* host = RootObjectHost();
        switch (which) {
        case kDiagnosticHeapWalk: {
            int32_t heaps = 0;
            if (FontsVariantIsAbsent(value) || Failed(value.ChangeTypeToI4(&heaps)))
                return false;
            // The movie library keeps no heaps of its own here; the run-time
            // library's heap is the process's allocator.
            if (heaps == kHeapsOfProcess || heaps == kHeapsOfRuntime)
                return host && host->WriteHeapReport();
            (void)kHeapsOfMovies;
            return false;
        }
        case kDiagnosticHandleCount: return host && host->WriteHandleReport();
        case kDiagnosticReinitialiseMovies: {
            // Every open movie closed, QuickTime restarted, the movies reopened.
            qt::CQuickTimeInterface* quickTime = Service<qt::CQuickTimeInterface>();
            return quickTime && quickTime->ReloadMovies();
        }
        case kDiagnosticMovieThreshold: {
            int32_t bytes = 0;
            if (FontsVariantIsAbsent(value) || Failed(value.ChangeTypeToI4(&bytes)))
                return false;
            qt::CQuickTimeInterface* quickTime = Service<qt::CQuickTimeInterface>();
            return quickTime && quickTime->SetHeapThreshold(static_cast<uint32_t>(bytes));
        }
        case kDiagnosticTexturePool: return orvia::ServiceOrDefault<CTextureManager>().WriteReport();
        default: return false;
        }
    });
}

void COrviaObject::GenerateMemoryReport()
{
    RunMember(this, "COrviaObject::GenerateMemoryReport", QString(), [] {
        if (IRootObjectHost* host = RootObjectHost())
            host->WriteHeapReport();
    });
}

} // namespace orvia::automation
