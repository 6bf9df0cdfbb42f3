#pragma once

#include "app/bmsim/SimRandom.h"

#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>

// One player of the player database the simulator makes up for the
// identifiers it types (the columns of the table [players]).
struct SimPlayer
{
    int identifier = 0; // as typed on the terminal, 1000..99999
    QString imie;
    QString nazwisko;
    QString wk;
    QString okreg;
    QString info;
    QString klub;

    // [players].[ID]: five digits with leading zeros.
    QString databaseId() const;
};

// The identifiers players type on the terminals, distinct and of four or
// five digits, and the made-up people behind them, the same for a seed.
class PlayerRoster
{
public:
    explicit PlayerRoster(uint64_t seed);

    // The next identifier, never one handed out before.
    int newIdentifier();
    // The player who owns `identifier`; the same player for the same seed.
    SimPlayer playerFor(int identifier) const;

    // Writes `players` into the table [players] of the SQLite database at
    // `path`, creating the file and the table when they are missing; a row
    // with the same ID is replaced. Throws BrixError naming the file.
    static void writeDatabase(const QString &path, const QList<SimPlayer> &players);

private:
    uint64_t m_seed;
    SimRandom m_random;
    QSet<int> m_used;
};
