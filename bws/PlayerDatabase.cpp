/*
 * Reads the player database's path from the user settings, tells whether that file holds players,
 * looks up single players and writes lists of them. Lookups go through one statement, prepared
 * when the lookup object is made and run again for each identifier. Writing makes the file and the
 * table if need be, then replaces the players inside one transaction.
 */
#include "bws/PlayerDatabase.h"

#include "base/BrixError.h"
#include "bws/BwsDatabase.h"
#include "bws/BwsSchema.h"

#include "base/UserSettings.h"

#include <QFileInfo>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

QString PlayerDatabasePath()
{
    const UserSettings ludex(QStringLiteral("QVX"), QStringLiteral("Ludex"));
    return ludex.value(QStringLiteral("DatabaseName")).toString();
}

bool PlayerDatabaseHasPlayers()
{
    const QString path = PlayerDatabasePath();
    if (path.isEmpty())
        return false;
    try {
        const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
        return db->queryInt(QStringLiteral("SELECT COUNT(*) FROM [players]")) >= 1;
    } catch (const BrixError &) {
        return false;
    }
}

PlayerLookup::PlayerLookup(const QString &path) : m_db(BwsDatabase::open(path))
{
    // Fetches no row, yet fails at once when [players] is missing; record() below would only give
    // an empty record.
    m_db->exec(QStringLiteral("SELECT * FROM [players] WHERE 1 = 0"));
    const QSqlRecord columns = m_db->database().record(QStringLiteral("players"));
    const int i = columns.indexOf(QStringLiteral("ID"));
    if (i >= 0) {
        switch (columns.field(i).metaType().id()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            m_numericIds = true;
            break;
        default:
            break;
        }
    }
    // find() reads these columns by position, so their order must match PlayerRecord's fields.
    m_lookup = std::make_unique<QSqlQuery>(m_db->prepare(
        QStringLiteral("SELECT [IMIE],[NAZWISKO],[WK],[OKREG],[INFO],[KLUB] FROM [players] WHERE [ID] = ?")));
}

// m_lookup is declared after m_db and so is destroyed before the connection it runs on.
PlayerLookup::~PlayerLookup()
{
    m_lookup->finish();
}

// Pass a number when numericIds() is true. Only the first row is read, and finish() frees the
// statement for the next call.
std::optional<PlayerRecord> PlayerLookup::find(const QVariant &id)
{
    m_db->run(*m_lookup, {id});
    std::optional<PlayerRecord> found;
    if (m_lookup->next())
        found = PlayerRecord{m_lookup->value(0), m_lookup->value(1), m_lookup->value(2),
                             m_lookup->value(3), m_lookup->value(4), m_lookup->value(5)};
    m_lookup->finish();
    return found;
}

void StorePlayers(const QString &path, const QList<std::pair<QString, PlayerRecord>> &players)
{
    if (!QFileInfo::exists(path)) {
        const QString error = CreateBwsCatalog(path, BwsDatabase::Engine::Sqlite);
        if (!error.isEmpty())
            throw BrixError(error);
    }
    const std::unique_ptr<BwsDatabase> db = BwsDatabase::open(path);
    if (!db->database().tables().contains(QStringLiteral("players"), Qt::CaseInsensitive))
        db->exec(QStringLiteral("CREATE TABLE [players] ([ID] TEXT(5) NOT NULL PRIMARY KEY,[IMIE] TEXT(40),"
                                "[NAZWISKO] TEXT(60),[WK] TEXT(4),[OKREG] TEXT(40),[INFO] TEXT(80),[KLUB] TEXT(80))"));
    // Declared before the two queries, so that an exception destroys them first. commit() is
    // reached only after every player went in.
    BwsDatabase::Transaction transaction(*db);
    QSqlQuery remove = db->prepare(QStringLiteral("DELETE FROM [players] WHERE [ID] = ?"));
    QSqlQuery insert = db->prepare(QStringLiteral(
        "INSERT INTO [players] ([ID],[IMIE],[NAZWISKO],[WK],[OKREG],[INFO],[KLUB]) VALUES (?,?,?,?,?,?,?)"));
    for (const auto &[id, p] : players) {
        // [ID] is the primary key, so the old row must go before the new one; an identifier listed
        // twice keeps its last record.
        db->run(remove, {id});
        db->run(insert, {id, p.imie, p.nazwisko, p.wk, p.okreg, p.info, p.klub});
    }
    remove.finish();
    insert.finish();
    transaction.commit();
}
