#pragma once

#include <QByteArray>
#include <cstdint>

// One player of the tournament as Tarn's names files describe them. The text
// fields are raw bytes as they reach the files: Windows-1250 from the player
// database, Tarn's own character set from the names base. "?" means not known.
struct PlayerSlot
{
    int32_t number = 0; // pair number (pairs) or player number (individual)
    QByteArray IMIE = "?";
    QByteArray NAZWISKO = "?";
    QByteArray WK = "?";
    QByteArray OKREG = "?";
    QByteArray INFO = "?";
    QByteArray KLUB = "?";
    QByteArray ID = "?";

    bool operator==(const PlayerSlot &) const = default;
};
