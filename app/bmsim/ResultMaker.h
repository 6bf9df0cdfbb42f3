#pragma once

#include <QString>

class SimRandom;

// One result as a Bridgemate terminal enters it, in the texts the terminals'
// server stores in ReceivedData.
struct TerminalResult
{
    QString declarer;   // [NS/EW]: "N", "E", "S" or "W"; empty when nobody declared
    QString contract;   // "4 S x", "3 NT", "2 H xx", "PASS"; empty for an arbitral score
    QString result;     // "=", "+1", "-2"; empty without a played contract
    QString leadCard;   // "HK", "C10"; empty without a played contract
    QString remarks;    // mostly empty; "Not played", "40%-60%", "*"
    int level = 0;      // 1..7 for a played contract
    int overtricks = 0; // the result as a number: tricks taken minus level + 6

    bool played() const { return level > 0; }
    // The declaring pair's number: NS for "N"/"S", EW for "E"/"W", else 0.
    int declarerPair(int pairNS, int pairEW) const;
};

// Makes plausible results: levels and denominations as they come at real
// tables, results mostly near the contract, tricks always 0..13.
class ResultMaker
{
public:
    explicit ResultMaker(SimRandom &random) : m_random(random) {}

    // A result as first entered for a board.
    TerminalResult fresh();
    // The same board entered again with another result: a played contract
    // keeps contract, declarer and lead and gets a different number of
    // tricks; anything else becomes a played contract.
    TerminalResult changed(const TerminalResult &before);

    static QString resultText(int overtricks);

private:
    TerminalResult played();
    int otherResult(int level, int overtricks);

    SimRandom &m_random;
};
