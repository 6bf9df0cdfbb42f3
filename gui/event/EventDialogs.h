#pragma once

#include "event/EventRecord.h"
#include "event/Journal.h"
#include "event/Traveller.h"

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// A board's traveller ("Protokół rozdania 14"): a line per result in Tarn's
// files, sorted by North-South's score; a line that looks like a slip at a
// terminal is painted rose and says why in its last column. "Popraw zapis"
// (or a double click on a line) corrects that line's result with the same
// dialog as the grid. The lines come from the event's record, and are read
// again whenever the record says the board changed (a pass, a correction).
//
// With the board's deal known, "TravellerDeal" above the lines shows the four
// hands, the dealer and vulnerability, the tricks each hand takes double
// dummy in each strain and the par; each line says what its contract takes
// double dummy.
//
// Its parts, by object name: "TravellerTable" (columns Runda, Stół, Pary or
// Gracze, Kontrakt, Rozgr., Wynik, Wist, Zapis NS, Na widne, Uwagi),
// "TravellerDeal", "btnCorrect", "btnClose".
class TfrmTraveller : public QDialog
{
    Q_OBJECT

public:
    static constexpr QRgb MarkedColour = 0xFFC8C8;

    // The traveller of the board printed `boardNumber`; `correct` corrects
    // the result of a line.
    TfrmTraveller(const EventRecord &record, int32_t boardNumber, std::function<void(const CellId &)> correct,
                  QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    // Reads the lines again and shows them.
    void reload();
    // "Popraw zapis" on the selected line.
    void correctSelected();

private:
    const EventRecord &m_record;
    const int32_t m_board;
    std::function<void(const CellId &)> m_correct;
    void showDeal();
    std::vector<TravellerLine> m_shown;
    QTableWidget *m_table = nullptr;
    QPushButton *m_correctButton = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_deal = nullptr;
};

// The event's journal ("Dziennik zmian"), read-only, the newest change
// last: "JournalTable" (Czas, Komputer, Zmiana, Miejsce, Wiersz, Przed, Po),
// "JournalPath" (the file, for Notepad) and "btnClose". From the event's
// record; a line added while it is open (a pass) shows at once.
class TfrmJournal : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmJournal(const EventRecord &record, QWidget *parent = nullptr);
    QTableWidget *table() const { return m_table; }
    // Shows the record's journal again.
    void reload();

private:
    const EventRecord &m_record;
    QTableWidget *m_table = nullptr;
    QLabel *m_where = nullptr;
};

// The room's pace ("Tempo sali"): a line a table (Stół, Runda, Rozdania,
// Ostatni wynik, Za medianą, Uwagi), the tables behind painted rose, and the
// room in "PaceSummary" (the round most tables play, how many finished it,
// the median minutes a board). From the event's record and the terminals'
// times; read again when the record changes and every half minute
// ("PaceTimer", whose tick is reload()), as the minutes go by.
// Its parts, by object name: "PaceTable", "PaceSummary", "btnClose".
class PaceDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr QRgb BehindColour = TfrmTraveller::MarkedColour;

    // `now` gives the terminals' time (none: the computer's clock).
    explicit PaceDialog(const EventRecord &record, std::function<QDateTime()> now = {}, QWidget *parent = nullptr);
    QTableWidget *table() const { return m_table; }
    QTimer *timer() const { return m_timer; }
    void reload();

private:
    const EventRecord &m_record;
    std::function<QDateTime()> m_now;
    QTableWidget *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QTimer *m_timer = nullptr;
};
