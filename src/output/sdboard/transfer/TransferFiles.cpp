#include "output/sdboard/transfer/TransferFiles.h"

#include "platform/paths/PathService.h"

#include <fnmatch.h>

#include <filesystem>
#include <system_error>

namespace orvia {

namespace {

const char* const kTransferFilePatterns[] = {"File??.tfr", "clktim?-?"};

} // namespace

QString CTransferFiles::StoredStem(int32_t board)
{
    return QStringLiteral("C:\\File%1").arg(board);
}

QString CTransferFiles::StoredName(int32_t board, File file)
{
    return QStringLiteral("%1%2.tfr").arg(StoredStem(board)).arg(static_cast<int32_t>(file));
}

std::string CTransferFiles::LocalPath(const PathService& paths, int32_t board, File file)
{
    return paths.ToLocal(StoredName(board, file));
}

bool CTransferFiles::DeleteAll(const PathService& paths)
{
    const std::filesystem::path folder = paths.ToLocal(QStringLiteral("C:\\"));
    std::error_code error;
    bool removed = false;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::string name = it->path().filename().string();
        for (const char* pattern : kTransferFilePatterns) {
            if (fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0 && std::filesystem::remove(it->path(), error)) {
                removed = true;
                break;
            }
        }
    }
    return removed;
}

} // namespace orvia
