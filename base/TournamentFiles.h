#pragma once

#include <QString>

// The files of one Tarn tournament. All of them are named tournamentBase plus
// an extension and lie beside each other; each is found whatever the case of
// its name (tarnPath), and a new one gets the spelling the program writes.
// Whether the tournament is a pairs or an individual one is decided here,
// once: from the tournament file a director chose, or from the files beside
// a base.
class TournamentFiles
{
public:
    TournamentFiles() = default;
    TournamentFiles(const QString &base, bool isPairs) : m_base(base), m_isPairs(isPairs) {}

    // The tournament a director chose: a file whose extension is ".IND" in
    // any case is an individual tournament, any other a pairs tournament.
    static TournamentFiles chosen(const QString &tournamentFile);
    // The tournament at `base` (its path without extension) when nothing
    // says which kind it is: individual where an .IND lies there and no .INF,
    // pairs otherwise.
    static TournamentFiles beside(const QString &base);

    // The path without extension.
    const QString &base() const { return m_base; }
    bool isPairs() const { return m_isPairs; }

    QString tournament() const;   // ".inf" pairs, ".ind" individual
    QString numbering() const;    // ".INR"
    QString scores() const;       // ".ZAP" pairs, ".ZAI" individual
    QString contracts() const;    // ".KNT"
    QString namesList() const;    // ".LU2" pairs, ".LU1" individual
    QString namesRecords() const; // ".LUC" pairs, ".LZA" individual
    QString bws() const;          // ".bws"
    QString journal() const;      // "-dziennik.txt": the journal of the event's changes

    // The extension of the tournament file of a kind.
    static QString tournamentExtension(bool isPairs);

private:
    // base + the extension of this kind, as tarnPath finds it.
    QString file(const char *pairs, const char *individual) const;

    QString m_base;
    bool m_isPairs = true;
};
