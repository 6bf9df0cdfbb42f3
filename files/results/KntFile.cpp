#include "files/results/ResultFiles.h"

#include "base/BrixError.h"
#include "base/TournamentFiles.h"

#include <QFile>

namespace {
// Upper bound on a contract file we are willing to create: far above any
// real event (boards x results per board), far below a disk-filling mistake.
constexpr int32_t MaxKntRecords = 4'000'000;
}

void CreateKntFile(const TournamentFiles &files, int32_t count)
{
    const QString path = files.contracts();
    // An existing contract file stays unchanged, whatever its size; also one
    // we cannot open now: creating would wipe the results already in it.
    if (QFile::exists(path))
        return;
    if (count < 0 || count > MaxKntRecords)
        brixFail(QStringLiteral("%1: nie można utworzyć pliku kontraktów z %2 zapisami").arg(path).arg(count));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        brixFail(QStringLiteral("%1: nie można utworzyć pliku (%2)").arg(path, f.errorString()));
    QByteArray bytes(qsizetype(count) * 8, '\0');
    for (int32_t i = 0; i < count; ++i)
        bytes[qsizetype(i) * 8] = 9;
    if (f.write(bytes) != bytes.size() || !f.flush())
        brixFail(QStringLiteral("%1: błąd zapisu (%2)").arg(path, f.errorString()));
    f.close();
}
