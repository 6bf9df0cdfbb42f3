#pragma once

#include "event/Journal.h"
#include "event/Traveller.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// A board's traveller ("Protokół rozdania 14"): a line per result in Tarn's
// files, sorted by North-South's score; a line that looks like a slip at a
// terminal is painted rose and says why in its last column. "Popraw zapis"
// (or a double click on a line) corrects that line's result with the same
// dialog as the grid, after which the lines are read again.
//
// Its parts, by object name: "TravellerTable" (columns Runda, Stół, Pary or
// Gracze, Kontrakt, Rozgr., Wynik, Wist, Zapis NS, Uwagi), "btnCorrect",
// "btnClose".
class TfrmTraveller : public QDialog
{
    Q_OBJECT

public:
    static constexpr QRgb MarkedColour = 0xFFC8C8;

    // `lines` reads the traveller (again after a correction); `correct`
    // corrects the result in the grid cell (column, row).
    TfrmTraveller(int boardNumber, bool isPairs, std::function<std::vector<TravellerLine>()> lines,
                  std::function<void(int column, int row)> correct, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    // Reads the lines again and shows them.
    void reload();
    // "Popraw zapis" on the selected line.
    void correctSelected();

private:
    std::function<std::vector<TravellerLine>()> m_lines;
    std::function<void(int, int)> m_correct;
    std::vector<TravellerLine> m_shown;
    QTableWidget *m_table = nullptr;
    QPushButton *m_correctButton = nullptr;
    QLabel *m_summary = nullptr;
};

// The event's journal ("Dziennik zmian"), read-only, the newest change
// last: "JournalTable" (Czas, Komputer, Zmiana, Miejsce, Wiersz, Przed, Po),
// "JournalPath" (the file, for Notepad) and "btnClose".
class TfrmJournal : public QDialog
{
    Q_OBJECT

public:
    TfrmJournal(const QString &path, const QList<JournalEntry> &entries, QWidget *parent = nullptr);
    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};
