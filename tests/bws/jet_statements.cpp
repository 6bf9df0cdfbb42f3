// Holds every statement logged under BRIX_SQL_LOG against Jet's rules:
//
//   jet_statements FOLDER
//
// Prints each statement that breaks one, with the rules and the programs that
// sent it (a statement only test programs sent is held against every rule but
// the one on defaults: their rows stand for other programs'), and exits 1 when there is any (or when the folder holds no
// statement at all: a log that was never written proves nothing); exits 0
// when every statement keeps the rules, saying how many were held.
#include "bws/JetSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: jet_statements FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // statement (with its engine) -> the programs that sent it
    QMap<QString, QSet<QString>> statements;
    for (const QFileInfo &log : folder.entryInfoList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile file(log.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "jet_statements: cannot read %s\n", qPrintable(log.filePath()));
            return 2;
        }
        const QString program = log.completeBaseName().section(QLatin1Char('-'), 0, -2);
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                statements[QString::fromUtf8(line)].insert(program);
    }
    if (statements.isEmpty()) {
        std::fprintf(stderr, "jet_statements: no statement logged in %s\n", qPrintable(folder.path()));
        return 1;
    }
    int broken = 0;
    for (auto it = statements.cbegin(); it != statements.cend(); ++it) {
        const QString engine = it.key().section(QLatin1Char('\t'), 0, 0);
        const QString sql = it.key().section(QLatin1Char('\t'), 1);
        const bool testsOnly = std::all_of(it.value().cbegin(), it.value().cend(),
                                           [](const QString &p) { return p.startsWith(QLatin1String("tst_")); });
        QStringList found = JetViolations(sql, testsOnly ? JetCheck::WithoutDefaults : JetCheck::Everything);
        if (engine != QLatin1String("sqlite") && IsSqliteOnly(sql))
            found << QStringLiteral("marked for SQLite, sent to %1").arg(engine);
        if (found.isEmpty())
            continue;
        ++broken;
        QStringList programs(it.value().cbegin(), it.value().cend());
        programs.sort();
        std::printf("%s\n  sent by %s\n", qPrintable(sql), qPrintable(programs.join(QStringLiteral(", "))));
        for (const QString &f : found)
            std::printf("  - %s\n", qPrintable(f));
    }
    if (broken > 0) {
        std::printf("jet_statements: %d of %lld statements break Jet's rules\n", broken,
                    static_cast<long long>(statements.size()));
        return 1;
    }
    std::printf("jet_statements: %lld statements, every one keeps Jet's rules\n",
                static_cast<long long>(statements.size()));
    return 0;
}
