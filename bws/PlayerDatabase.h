#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class BwsDatabase;
class QSqlQuery;

// The Ludex program's player database: where it is, whether it holds any
// players, and looking a player up by identifier. Every statement on it is
// here.

// The path Ludex keeps under its own settings key (on Windows
// HKEY_CURRENT_USER\Software\QVX\Ludex, value "DatabaseName"); empty when
// there is none.
QString PlayerDatabasePath();

// True when the player database is named, opens and its table [players] holds
// at least one row. Every failure on the way means "no player database";
// nothing is reported.
bool PlayerDatabaseHasPlayers();

// A player's row as the database holds it.
struct PlayerRecord
{
    QVariant imie, nazwisko, wk, okreg, info, klub;
};

// The player database opened for looking players up, one statement prepared
// once for every identifier.
class PlayerLookup
{
public:
    // Throws BrixError when the file cannot be opened or has no [players].
    explicit PlayerLookup(const QString &path);
    ~PlayerLookup();
    PlayerLookup(const PlayerLookup &) = delete;
    PlayerLookup &operator=(const PlayerLookup &) = delete;

    // Whether [ID] is a column of numbers: the identifiers are then looked
    // up as numbers (comparing a number column with text is a type error in
    // Access).
    bool numericIds() const { return m_numericIds; }
    std::optional<PlayerRecord> find(const QVariant &id);

private:
    std::unique_ptr<BwsDatabase> m_db;
    std::unique_ptr<QSqlQuery> m_lookup;
    bool m_numericIds = false;
};

// Writes players into a player database as Ludex keeps it ([players], the
// identifier as five-digit text), made as a SQLite file when it is missing;
// a player already there is replaced. For the simulator and the tests.
void StorePlayers(const QString &path, const QList<std::pair<QString, PlayerRecord>> &players);
