/*
 * Drives two dialogs for a non-typical sector, the chooser with its radio options and the check
 * grid, with simulated mouse clicks and keystrokes. Layout tests build a dialog directly and
 * compare its geometry, fonts and painted colours. Behaviour tests first hand DialogSeam a lambda
 * and then call ShowSectorKindDialog or CheckNonTypicalSector; the lambda receives the dialog,
 * acts as the director and returns the dialog's result, or a negative number naming the check that
 * failed. Grid tests start from a small tournament made by sector(), and the outcome is read from
 * the window, from the tournament state or from a pattern file.
 */
#include "base/BrixError.h"
#include "files/tournament/NonTypical.h"
#include "files/tournament/SectorCheck.h"
#include "files/tournament/TournamentState.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/tournament/SectorCheckDialog.h"
#include "gui/tournament/SectorKindDialog.h"

#include "event/ScriptedPrompts.h"
#include "tests/support/forms/FormChildren.h"
#include "tests/support/forms/FormTest.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using Offer = std::array<bool, 4>;
// Lets an Offer travel through a QTest data column and QFETCH. The alias is needed because the
// comma in std::array<bool, 4> would split the macro's argument, and the macro has to stand at
// global scope, before the first use as a column type.
Q_DECLARE_METATYPE(Offer)

namespace {

// T board sets of 3 boards (board i printed as 100 + i) and X extra tables
// after no regular section; entry e of set j is played by pairs 500 + e and
// 600 + j.
TournamentState sector(const QString &base, int T, int X, bool pairs = true)
{
    // Slots are left with table and round at 0, which the grid shows as empty cells, so a test
    // begins with nothing filled in unless it writes through extra().
    TournamentState st;
    st.tournamentBase = base;
    st.isPairs = pairs;
    st.tableCount = T;
    st.extraTables = X;
    st.boardsPerRound = 3;
    st.boardCount = 3 * T;
    // One element more than the boards, because boards are counted from 1 and index 0 stays
    // unused.
    st.boardNumbers.assign(size_t(st.boardCount) + 1, 0);
    for (int i = 1; i <= st.boardCount; ++i)
        st.boardNumbers[size_t(i)] = 100 + i;
    // Sets and entries are counted from 1 as well, so both dimensions get a spare index 0. Set 2,
    // entry 1 lives at movement[2][1] and is played by pairs 501 and 602.
    st.movement.assign(size_t(T) + 1, std::vector<MovementSlot>(size_t(X) + 1));
    for (int j = 1; j <= T; ++j)
        for (int e = 1; e <= X; ++e)
            st.movement[size_t(j)][size_t(e)] = MovementSlot{500 + e, 600 + j, 0, 0, 0, 0};
    return st;
}

// Returns a reference into st, so tests both read and write through it. j is the board set and e
// the entry, both from 1, while grid rows count from 0: entry 2 is row 1.
MovementSlot &extra(TournamentState &st, int j, int e) { return st.movement[size_t(j)][size_t(e)]; }

// The main window's way of showing the grid: the real dialog.
struct WindowPrompts : ScriptedPrompts
{
    SectorCheckAnswer showSectorCheck(SectorCheckSession &session) override
    {
        // Counted before the window runs, so a check that ends in an exception is counted too.
        ++sectorChecksShown;
        // Whatever is not the Accept code, the close box's result included, becomes Abandon.
        return ShowSectorCheckDialog(session, nullptr) == int(SectorCheckAnswer::Accept) ? SectorCheckAnswer::Accept
                                                                                         : SectorCheckAnswer::Abandon;
    }
};

QPushButton *button(QWidget &d, const char *name) { return namedChild<QPushButton>(d, name); }
QTableWidget *grid(QWidget &d) { return namedChild<QTableWidget>(d, "StringGrid1"); }
QString label1(QWidget &d) { return namedChild<QLabel>(d, "Label1")->text(); }

// The editor on the current cell, as the director types into it.
QLineEdit *cellEditor(QWidget &d)
{
    QTableWidget *g = grid(d);
    // Null when the current cell has no open editor. The editor belongs to one cell, so fetch it
    // again after moving to another cell or board set instead of keeping the pointer.
    return qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
}

void clickCell(QWidget &d, int row, int column)
{
    QTableWidget *g = grid(d);
    // visualRect() is in viewport coordinates, hence the click goes to the viewport and not to the
    // table itself. The cell must be scrolled into view for the click to reach it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, column)).center());
}

// The texts of column c from the top row down; each cell needs an item, since the pointer is used
// unchecked. Columns 0 and 1 are the pairs, 2 the table and 3 the round.
QStringList column(QWidget &d, int c)
{
    QStringList out;
    QTableWidget *g = grid(d);
    for (int row = 0; row < g->rowCount(); ++row)
        out << g->item(row, c)->text();
    return out;
}

} // namespace

// Tests build their own tournament state, but m_dir is shared by the whole run, so files written
// there by one test are still present for the next and need distinct names.
class TestSectorDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString base() const { return m_dir.filePath("TURNIEJ"); }

private slots:
    // Qt Test runs this slot once, before the first test function, so the call covers the whole
    // run.
    void initTestCase() { requireDialogAnswers(); }

    // ---- the chooser ----

    void chooserWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        // The options stand 27 pixels apart, from 106 to 187, and an option's result is 500 plus
        // its number.
        QTest::newRow("1") << "RadioButton1" << 106 << "Jeden zbiornicowy sektor Howella, bez sprzężeń" << 501;
        QTest::newRow("2") << "RadioButton2" << 133 << "Jeden sektor dużego Howella, zapis przy numerze stołu" << 502;
        QTest::newRow("3") << "RadioButton3" << 160 << "Barometr na dochodzenie, zapis przy numerze stołu" << 503;
        QTest::newRow("4") << "RadioButton4" << 187 << "Coś innego" << 504;
    }
    void chooserWindow()
    {
        QFETCH(QString, name);
        QFETCH(int, top);
        QFETCH(QString, text);
        QFETCH(int, result);
        // QCOMPARE and QVERIFY return without a value, so they cannot be used in a lambda that
        // returns int; distinct negative codes tell the failing check instead.
        DialogSeam<TForm2>::setNextAnswer([&](TForm2 &d) {
            d.show();
            auto *option = d.findChild<QRadioButton *>(name);
            if (!option || option->pos() != QPoint(14, top) || option->text() != text)
                return -1;
            // No option may be preselected. A row looks at its own button, so the four rows
            // together cover the group.
            if (option->isChecked())
                return -3;
            // Six pixels from the left edge hits the round indicator, whatever the width of the
            // text in the font at hand.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
            // The result is read straight after the click: choosing an option also closes the
            // window, with no confirming button.
            return d.result();
        });
        QCOMPARE(ShowSectorKindDialog(Offer{true, true, true, true}, nullptr), result);
    }

    void chooserLayout()
    {
        // Built without the seam and not shown before measuring, so the constructor alone must
        // have completed the layout.
        TForm2 d(Offer{true, true, true, true});
        QCOMPARE(d.windowTitle(), QString("Sektor nietypowy"));
        QCOMPARE(d.font(), dialogFont());
        QCOMPARE(d.height(), 214);
        // Equal minimum and maximum sizes mean that the director cannot resize the window.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        // 313 wide, or as wide as the longest option needs in the font at hand.
        int needed = 313;
        // right() is the last pixel inside the button, so 1 is added before the margin of 7. A
        // button whose right() is 333 asks for a window 341 wide.
        for (QRadioButton *b : d.findChildren<QRadioButton *>())
            needed = std::max(needed, b->geometry().right() + 1 + 7);
        QCOMPARE(d.width(), needed);
        auto *label = namedChild<QLabel>(d, "Label1");
        QCOMPARE(label->pos(), QPoint(6, 6));
        QCOMPARE(label->width(), 300);
        // At least the designed 91 pixels, and more when the wrapped text needs more lines in a
        // substitute font.
        QVERIFY(label->height() >= 91);
        QVERIFY(label->height() >= label->heightForWidth(300)); // every line shows
        QVERIFY(label->wordWrap());
        QCOMPARE(label->font(), formFont("MS Sans Serif", 10, true));
        QCOMPARE(label->text(), QString("W tym turnieju jest sektor nietypowy. Dane Tarna nie pozwalają na łatwe "
                                        "utworzenie danych dla pierniczków. Potrzebna jest Twoja pomoc. Wybierz z "
                                        "jakim sektorem nietypowym mamy do czynienia:"));
        QCOMPARE(layoutFaults(d), QStringList());
        saveScreenshot(&d, "sector-chooser");
    }

    void chooserOffers_data()
    {
        QTest::addColumn<Offer>("offered");
        // Entry i of an Offer belongs to RadioButton i + 1, so the third flag is the barometer.
        QTest::newRow("all four") << Offer{true, true, true, true};
        QTest::newRow("barometer or other") << Offer{false, false, true, true};
        QTest::newRow("no barometer") << Offer{true, true, false, true};
    }
    void chooserOffers()
    {
        QFETCH(Offer, offered);
        const char *names[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};
        // A fresh dialog for each option, since a successful choice closes the window. In the row
        // "no barometer" k = 2 clicks the disabled third option and ends with 2, while k = 3 gives
        // 504.
        for (int k = 0; k < 4; ++k) {
            // A disabled option cannot be chosen: the chooser stays open until
            // the close box.
            DialogSeam<TForm2>::setNextAnswer([&](TForm2 &d) {
                d.show();
                for (int i = 0; i < 4; ++i)
                    if (namedChild<QRadioButton>(d, names[i])->isEnabled() != offered[size_t(i)])
                        return -1;
                auto *option = namedChild<QRadioButton>(d, names[k]);
                QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
                // Only a window that is still open gets the close box, so the result of an enabled
                // option is read just as the click left it.
                if (d.isVisible())
                    d.close();
                return d.result();
            });
            // 2 is the result of closing the window without a choice.
            QCOMPARE(ShowSectorKindDialog(offered, nullptr), offered[size_t(k)] ? 501 + k : 2);
        }
    }

    void chooserKeys()
    {
        DialogSeam<TForm2>::setNextAnswer([](TForm2 &d) {
            d.show();
            // No cancel button: Esc leaves the choice open.
            QTest::keyClick(&d, Qt::Key_Escape);
            if (!d.isVisible())
                return -1;
            // Enter must not choose either: there is no default option, so the window stays open
            // until it is closed below, with result 2.
            QTest::keyClick(&d, Qt::Key_Return);
            if (!d.isVisible())
                return -2;
            d.close();
            return d.result();
        });
        QCOMPARE(ShowSectorKindDialog(Offer{true, true, true, true}, nullptr), 2);
    }

    // ---- the check grid ----

    // The set's number and boards stay whole in the labels' 75 pixels, up to
    // set 100 and boards 298-300, in whatever face stands in; the face is the
    // designed one wherever it fits.
    void checkGridLabelsFit()
    {
        TournamentState st = sector(base(), 100, 2);
        ScriptedPrompts prompts;
        SectorCheckSession session(st, 2, 0, prompts);
        TfrmNietyp d(session);
        d.show();
        QLabel *set = namedChild<QLabel>(d, "Label1");
        QLabel *boards = namedChild<QLabel>(d, "Label2");
        // The step of 99 visits just sets 1 and 100, the shortest and the longest texts. Set 100
        // is reached by 99 clicks on the next button.
        for (int j = 1; j <= 100; j += 99) {
            if (j > 1)
                for (int k = 1; k < j; ++k)
                    QTest::mouseClick(button(d, "BitBtn2"), Qt::LeftButton);
            QCOMPARE(set->text(), QStringLiteral("Kpl.%1").arg(j));
            // Set j holds boards 3j - 2 to 3j, printed 100 higher: set 1 reads 101-103 and set 100
            // reads 398-400.
            QCOMPARE(boards->text(), QStringLiteral("%1-%2").arg(100 + 3 * j - 2).arg(100 + 3 * j));
            QCOMPARE(set->geometry(), QRect(64, 4, 75, 24));
            QCOMPARE(boards->geometry(), QRect(64, 28, 75, 20));
            for (QLabel *label : {set, boards})
                QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                         qPrintable(label->text()));
            // The face is checked only where the designed one fits the 75 pixels; with a wider
            // substitute font the label may use another, and the width check above still holds it
            // to its place.
            if (QFontMetrics(formFont("MS Sans Serif", 14, true)).horizontalAdvance(set->text()) <= 75)
                QCOMPARE(set->font(), formFont("MS Sans Serif", 14, true));
        }
    }

    void checkGridLayout_data()
    {
        QTest::addColumn<int>("X");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<QSize>("gridSize");
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("scrolls");
        // With two tables the window is higher than the grid plus 100, so
        // that "Pomagaj" beside the grid shows.
        QTest::newRow("2 tables") << 2 << true << QSize(167, 60) << 178 << false;
        // The header and the rows take 19 pixels each, and 3 more go round them: 5 * 19 + 3 = 98
        // here, and 23 * 19 + 3 = 440 with 22 tables. The width is 4 * 41 + 3 = 167.
        QTest::newRow("4 tables, pairs") << 4 << true << QSize(167, 98) << 198 << false;
        QTest::newRow("22 tables, individual") << 22 << false << QSize(167, 440) << 540 << false;
        // Thirty rows would need 31 * 19 + 3 = 592 pixels, but the grid stops at 440 and scrolls,
        // and it is 16 pixels wider to make room for the scroll bar.
        QTest::newRow("30 tables") << 30 << true << QSize(183, 440) << 540 << true;
    }
    void checkGridLayout()
    {
        QFETCH(int, X);
        QFETCH(bool, pairs);
        QFETCH(QSize, gridSize);
        QFETCH(int, windowHeight);
        QFETCH(bool, scrolls);
        TournamentState st = sector(base(), 3, X, pairs);
        ScriptedPrompts prompts;
        // State, prompts, session and dialog are declared in this order so that they are destroyed
        // in reverse, the dialog before the session it works on.
        SectorCheckSession session(st, X, 0, prompts);
        TfrmNietyp d(session);
        d.show();
        QCOMPARE(d.windowTitle(), QString("Sektor nietypowy - sprawdzenie"));
        QCOMPARE(outerSize(&d), QSize(310, windowHeight)); // frame and caption included
        QCOMPARE(d.font(), dialogFont());
        QTableWidget *g = grid(d);
        QCOMPARE(g->geometry(), QRect(QPoint(16, 54), gridSize));
        QCOMPARE(g->rowCount(), X);
        QCOMPARE(g->columnCount(), 4);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(g->columnWidth(c), 41); // 40 and the grid line
        QCOMPARE(g->rowHeight(0), 19);
        QCOMPARE(g->horizontalHeader()->height(), 19);
        QCOMPARE(g->verticalScrollBar()->isVisible(), scrolls);
        QVERIFY(!g->horizontalScrollBar()->isVisible());
        QCOMPARE(g->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
        // An individual tournament names single seats instead of pairs. The two leading spaces
        // belong to the text, as they do in the pair cells below.
        const QStringList header = pairs ? QStringList{"  NS", "  EW", "stolik", "runda"}
                                         : QStringList{"  N", "  E", "stolik", "runda"};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(g->horizontalHeaderItem(c)->text(), header[c]);
        QCOMPARE(column(d, 0).first(), QString("  501"));
        QCOMPARE(column(d, 1).first(), QString("  601"));
        QCOMPARE(label1(d), QString("Kpl.1"));
        QCOMPARE(namedChild<QLabel>(d, "Label2")->text(), QString("101-103"));
        // The cursor starts in the table cell of the first row, its editor open.
        QCOMPARE(g->currentIndex(), g->model()->index(0, 2));
        QVERIFY(cellEditor(d));

        // Fixed cells are light green, the editable ones are not: as painted.
        const QImage picture = g->grab().toImage();
        // Samples a point 4 pixels in from the cell's right edge and 3 from its top, away from the
        // digits. The picture is of the whole table with its header, so viewport positions are
        // mapped to the table first.
        const auto colourAt = [&](int row, int c) {
            const QRect r = g->visualRect(g->model()->index(row, c));
            return QColor(picture.pixel(g->viewport()->mapTo(g, r.topLeft()) + QPoint(r.width() - 4, 3)));
        };
        const QColor green(170, 255, 170);
        QCOMPARE(colourAt(0, 0), green);
        QCOMPARE(colourAt(0, 1), green);
        // Row 1 is sampled because the open editor covers the table cell of row 0.
        QVERIFY(colourAt(1, 3) != green);
        const QPoint headerPoint = g->horizontalHeader()->mapTo(g, QPoint(g->columnViewportPosition(3) + 30, 4));
        QCOMPARE(QColor(picture.pixel(headerPoint)), green);

        QCOMPARE(layoutFaults(d), QStringList());
        // The grid hangs from the window's bottom edge.
        d.resize(d.width(), d.height() + 60);
        QCOMPARE(g->height(), gridSize.height() + 60);
        // 21 pixels under the grid (with two tables the window is taller).
        QCOMPARE(d.height() - 1 - g->geometry().bottom(), X > 2 ? 21 : 39);
        // Back to the designed height, so that the screenshots show the window as it opens.
        d.resize(d.width(), d.height() - 60);
        if (X == 4)
            saveScreenshot(&d, "sector-check");
        if (X == 30)
            saveScreenshot(&d, "sector-check-scrolling");
    }

    void checkGridControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("hint");
        QTest::newRow("previous") << "BitBtn1" << QRect(20, 6, 41, 41) << "";
        QTest::newRow("Label1") << "Label1" << QRect(64, 4, 75, 24) << "";
        QTest::newRow("Label2") << "Label2" << QRect(64, 28, 75, 20) << "";
        QTest::newRow("next") << "BitBtn2" << QRect(142, 6, 41, 41) << "";
        QTest::newRow("load") << "BitBtn5" << QRect(212, 10, 35, 25) << "Użyj wzorca";
        QTest::newRow("save") << "BitBtn6" << QRect(248, 10, 35, 25) << "Zapisz jako wzorzec";
        QTest::newRow("accept") << "BitBtn3" << QRect(212, 62, 75, 25) << "";
        QTest::newRow("abandon") << "BitBtn4" << QRect(212, 92, 75, 25) << "";
    }
    void checkGridControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, hint);
        TournamentState st = sector(base(), 3, 4);
        ScriptedPrompts prompts;
        SectorCheckSession session(st, 4, 0, prompts);
        TfrmNietyp d(session);
        // Looked up as a plain QWidget because the rows name both labels and buttons.
        QWidget *w = d.findChild<QWidget *>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
        QCOMPARE(w->toolTip(), hint);
        // Null for the two labels, which skip the picture check.
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            QVERIFY(b->text().isEmpty()); // a picture only
            QVERIFY(!b->icon().isNull());
        }
        auto *help = namedChild<QCheckBox>(d, "pomocCB");
        QCOMPARE(help->pos(), QPoint(212, 128));
        QCOMPARE(help->text(), QString("Pomagaj"));
        QVERIFY(!help->isChecked());
        // Wide enough for its caption in whatever font is in use.
        QVERIFY(help->width() >= help->sizeHint().width());
        QCOMPARE(namedChild<QLabel>(d, "Label1")->font(), formFont("MS Sans Serif", 14, true));
        QCOMPARE(namedChild<QLabel>(d, "Label2")->font(), formFont("MS Sans Serif", 12, true));
    }

    void checkGridTabOrder()
    {
        TournamentState st = sector(base(), 3, 4);
        ScriptedPrompts prompts;
        SectorCheckSession session(st, 4, 0, prompts);
        TfrmNietyp d(session);
        // The order is not that of the button numbers: the pattern buttons BitBtn5 and BitBtn6
        // come last, after the check box.
        const QStringList expected = {"StringGrid1", "BitBtn1", "BitBtn2", "BitBtn3",
                                      "BitBtn4",     "pomocCB", "BitBtn5", "BitBtn6"};
        QCOMPARE(tabChain(grid(d)), expected);
        // Tab out of the cell editor goes on in that order, past a disabled button.
        d.show();
        QTest::keyClick(cellEditor(d), Qt::Key_Tab);
        // On the first set there is no previous one, so BitBtn1 is disabled and Tab lands on
        // BitBtn2.
        QCOMPARE(d.focusWidget(), button(d, "BitBtn2"));
    }

    // The auto-fill typed into the real cell editor, keystroke by keystroke.
    void autoFillThroughTheEditor_data()
    {
        QTest::addColumn<bool>("help");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("columnAfter");
        // Tables count down from the typed number and wrap from 1 to 6, the number of rows: 5, 4,
        // 3, 2, 1, 6.
        QTest::newRow("table 5") << true << 2 << "5" << QStringList{"5", "4", "3", "2", "1", "6"};
        // Rounds count up instead and wrap after T, so typing 2 with 3 rounds gives 2, 3, 1, 2, 3,
        // 1.
        QTest::newRow("round 2, T=3") << true << 3 << "2" << QStringList{"2", "3", "1", "2", "3", "1"};
        // The fill runs at every keystroke. The 1 first gives 1, 2, 3, 1, 2, 3; then 12 lies
        // beyond T = 3, so the row after it starts again at 1 and the column is rewritten from
        // there.
        QTest::newRow("round 12: the last fill wins") << true << 3 << "12" << QStringList{"12", "1", "2", "3", "1", "2"};
        QTest::newRow("Pomagaj off") << false << 2 << "5" << QStringList{"5", "", "", "", "", ""};
    }
    void autoFillThroughTheEditor()
    {
        QFETCH(bool, help);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QStringList, columnAfter);
        TournamentState st = sector(base(), 3, 6);
        ScriptedPrompts prompts;
        SectorCheckSession session(st, 6, 0, prompts);
        TfrmNietyp d(session);
        d.show();
        if (help)
            QTest::mouseClick(namedChild<QCheckBox>(d, "pomocCB"), Qt::LeftButton, {}, QPoint(6, 8));
        QCOMPARE(session.grid().helpChecked, help);
        // The editor already stands in the table column when the window opens; only a test of the
        // round column has to move it.
        if (col == 3)
            clickCell(d, 0, 3);
        QCOMPARE(grid(d)->currentIndex(), grid(d)->model()->index(0, col));
        QLineEdit *editor = cellEditor(d);
        QVERIFY(editor);
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), typed); // the refills leave the typing alone
        QCOMPARE(column(d, col), columnAfter);
        // The session's own grid must hold the same texts as the window. Its rows count from 1,
        // the expected list from 0.
        for (int e = 1; e <= 6; ++e)
            QCOMPARE(session.grid().cell(col, e), columnAfter[e - 1]);
        if (help && col == 2)
            saveScreenshot(&d, "sector-check-filled");
    }

    // Previous, next, accept and abandon as buttons and keys, board set by
    // board set, in one window.
    void keysAndButtons_data()
    {
        QTest::addColumn<int>("T");
        QTest::addColumn<int>("start");  // the set on screen when the key comes
        QTest::addColumn<QString>("key"); // typed into the cell editor or pressed
        QTest::addColumn<bool>("previousEnabled");
        QTest::addColumn<bool>("nextEnabled");
        // "Kpl.n" means the window is still open on set n; "closed 1" is accept and "closed 2" is
        // abandon.
        QTest::addColumn<QString>("after"); // the set then shown, or the result
        // Enter moves on, and accepts where there is no next set; Esc moves back, and abandons
        // where there is no previous one. With the focus on another button, Enter presses that
        // button instead.
        QTest::newRow("first set, Enter: next") << 3 << 1 << "Enter" << false << true << "Kpl.2";
        QTest::newRow("first set, Esc: abandon") << 3 << 1 << "Esc" << false << true << "closed 2";
        QTest::newRow("middle set, Esc: previous") << 3 << 2 << "Esc" << true << true << "Kpl.1";
        QTest::newRow("middle set, Enter on pomocCB") << 3 << 2 << "Enter on pomocCB" << true << true << "Kpl.3";
        QTest::newRow("last set, Enter: accept") << 3 << 3 << "Enter" << true << false << "closed 1";
        QTest::newRow("last set, Esc: previous") << 3 << 3 << "Esc" << true << false << "Kpl.2";
        QTest::newRow("one set, Enter: accept") << 1 << 1 << "Enter" << false << false << "closed 1";
        QTest::newRow("one set, Esc: abandon") << 1 << 1 << "Esc" << false << false << "closed 2";
        QTest::newRow("Enter on the abandon button") << 3 << 2 << "Enter on BitBtn4" << true << true << "closed 2";
        QTest::newRow("previous button") << 3 << 2 << "BitBtn1" << true << true << "Kpl.1";
        QTest::newRow("next button") << 3 << 2 << "BitBtn2" << true << true << "Kpl.3";
        QTest::newRow("accept button, not the last set") << 3 << 2 << "BitBtn3" << true << true << "closed 1";
        QTest::newRow("abandon button") << 3 << 2 << "BitBtn4" << true << true << "closed 2";
        QTest::newRow("close box") << 3 << 2 << "close" << true << true << "closed 2";
    }
    void keysAndButtons()
    {
        QFETCH(int, T);
        QFETCH(int, start);
        QFETCH(QString, key);
        QFETCH(bool, previousEnabled);
        QFETCH(bool, nextEnabled);
        QFETCH(QString, after);
        TournamentState st = sector(base(), T, 2);
        WindowPrompts prompts;
        QString seen;
        // The counter runs on across tests, so the number before the call is kept and the
        // difference compared.
        const int shownBefore = DialogSeam<TfrmNietyp>::shownCount();
        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            d.show();
            for (int j = 1; j < start; ++j)
                QTest::mouseClick(button(d, "BitBtn2"), Qt::LeftButton);
            if (label1(d) != QString("Kpl.%1").arg(start))
                return -1;
            if (button(d, "BitBtn1")->isEnabled() != previousEnabled || button(d, "BitBtn2")->isEnabled() != nextEnabled)
                return -2;
            // The default button is drawn as such.
            if (!button(d, nextEnabled ? "BitBtn2" : "BitBtn3")->isDefault())
                return -3;
            if (key == "Enter" || key == "Esc") {
                QTest::keyClick(cellEditor(d), key == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
            } else if (key.startsWith("Enter on ")) {
                // "Enter on " is 9 characters long, so mid(9) leaves the widget's name, such as
                // pomocCB.
                QWidget *w = d.findChild<QWidget *>(key.mid(9));
                w->setFocus();
                QTest::keyClick(w, Qt::Key_Return);
            } else if (key == "close") {
                d.close();
            } else {
                QTest::mouseClick(button(d, qPrintable(key)), Qt::LeftButton);
            }
            // Taken before the clean-up click below, which would turn an open window into "closed
            // 2".
            seen = d.isVisible() ? label1(d) : QString("closed %1").arg(d.result());
            if (d.isVisible()) {
                // Still one window, the cursor back in the first table cell.
                if (!cellEditor(d) || grid(d)->currentIndex() != grid(d)->model()->index(0, 2))
                    return -4;
                // A window left open by the key is abandoned here, so that the lambda ends with a
                // finished dialog.
                QTest::mouseClick(button(d, "BitBtn4"), Qt::LeftButton);
            }
            return d.result();
        });
        // The returned bool is not looked at: no entry has a table or round, so even an accepted
        // sector would be refused. The rows are about what the window does.
        CheckNonTypicalSector(st, 2, 0, prompts);
        QCOMPARE(seen, after);
        QCOMPARE(DialogSeam<TfrmNietyp>::shownCount(), shownBefore + 1);
        QCOMPARE(prompts.sectorChecksShown, 1);
    }

    // What the director types is stored when leaving a set, shown again when
    // coming back, and accepted at the end; abandoning drops the set on screen.
    void navigationStoresAndAccepts()
    {
        const int T = 3;
        const int X = 2;
        TournamentState st = sector(base(), T, X);
        WindowPrompts prompts;
        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            d.show();
            // In set j the first row gets table j and the second row gets round j + 1, so set 3
            // ends with round 4 in entry 2. Enter goes on twice and accepts the third time.
            for (int j = 1; j <= T; ++j) {
                QTest::keyClicks(cellEditor(d), QString::number(j));
                clickCell(d, 1, 3);
                QTest::keyClicks(cellEditor(d), QString::number(j + 1));
                QTest::keyClick(cellEditor(d), Qt::Key_Return); // next, and on the last set accept
            }
            return d.result();
        });
        // Every entry needs a table and a round: set 1's second row lacks its table.
        QVERIFY(!CheckNonTypicalSector(st, X, 0, prompts));
        // The refusal does not undo the typing: what was entered on the way is in the tournament
        // state.
        QCOMPARE(extra(st, 1, 1).table, 1);
        QCOMPARE(extra(st, 3, 2).round, 4);

        // Now every entry is complete, so a false from the next check can come only from
        // abandoning.
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                extra(st, j, e).table = extra(st, j, e).round = e;
        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            d.show();
            QTest::keyClicks(cellEditor(d), "2");
            QTest::mouseClick(button(d, "BitBtn2"), Qt::LeftButton);
            QTest::keyClicks(cellEditor(d), "2");
            QTest::mouseClick(button(d, "BitBtn1"), Qt::LeftButton);
            // The typed 2 replaced the 1 in the first row instead of joining it, and it came back
            // after a visit to set 2. The second row keeps its own 2, as "Pomagaj" is off.
            if (column(d, 2) != QStringList{"2", "2"})
                return -1;
            QTest::mouseClick(button(d, "BitBtn2"), Qt::LeftButton);
            QTest::keyClicks(cellEditor(d), "7");
            QTest::mouseClick(button(d, "BitBtn4"), Qt::LeftButton);
            return d.result();
        });
        QVERIFY(!CheckNonTypicalSector(st, X, 0, prompts));
        QCOMPARE(extra(st, 1, 1).table, 2);
        QCOMPARE(extra(st, 2, 1).table, 2); // stored when going back to set 1
        // ...but the 7 typed after coming back to set 2 was abandoned.

        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            d.show();
            // Accepting on set 1 without visiting the others is enough, because the check covers
            // the stored values of every set.
            QTest::mouseClick(button(d, "BitBtn3"), Qt::LeftButton);
            return d.result();
        });
        QVERIFY(CheckNonTypicalSector(st, X, 0, prompts));
    }

    void patternsThroughTheWindow()
    {
        const int T = 2;
        const int X = 2;
        TournamentState st = sector(base(), T, X);
        // Gives set 2 tables and rounds 3 and 4, the values from which the columns expected below
        // start.
        for (int j = 1; j <= T; ++j)
            for (int e = 1; e <= X; ++e)
                extra(st, j, e).table = extra(st, j, e).round = j + e;
        const QString path = m_dir.filePath("okno.bmt");
        const QString other = m_dir.filePath("inny.bmt");
        writeFileBytes(other, "* BAZA=3, STOLY=2\r\n3\t2\r\n");
        WindowPrompts prompts;
        // The file does not exist until the window saves it, so saving has to come before the
        // first load. The loads take their answers in list order: the saved pattern, then the one
        // of another shape.
        prompts.patternsToSave = {path};
        prompts.patternsToLoad = {path, other};
        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            d.show();
            QTest::mouseClick(button(d, "BitBtn2"), Qt::LeftButton);
            // Saving stores the set on screen first and stays on it.
            QTest::keyClicks(cellEditor(d), "9");
            QTest::mouseClick(button(d, "BitBtn6"), Qt::LeftButton);
            if (!d.isVisible() || label1(d) != "Kpl.2" || column(d, 2) != QStringList{"9", "4"})
                return -1;
            // Loading over an edit shows the pattern's values.
            QTest::keyClicks(cellEditor(d), "5");
            QTest::mouseClick(button(d, "BitBtn5"), Qt::LeftButton);
            // The 9 saved a moment ago is back in place of the typed 5.
            if (!d.isVisible() || label1(d) != "Kpl.2" || column(d, 2) != QStringList{"9", "4"})
                return -2;
            // A pattern of another shape changes nothing; the window stays.
            QTest::keyClicks(cellEditor(d), "6");
            QTest::mouseClick(button(d, "BitBtn5"), Qt::LeftButton);
            // The refused load must keep even the unsaved 6 in the cell.
            if (!d.isVisible() || column(d, 2) != QStringList{"6", "4"})
                return -3;
            saveScreenshot(&d, "sector-check-pattern");
            QTest::mouseClick(button(d, "BitBtn3"), Qt::LeftButton);
            return d.result();
        });
        const int shownBefore = DialogSeam<TfrmNietyp>::shownCount();
        QVERIFY(CheckNonTypicalSector(st, X, 0, prompts));
        QCOMPARE(DialogSeam<TfrmNietyp>::shownCount(), shownBefore + 1); // one window for all of it
        QCOMPARE(prompts.sectorChecksShown, 1);
        // Accepting stores the 6 in the tournament, while the file checked next still holds the 9
        // from the time of saving.
        QCOMPARE(extra(st, 2, 1).table, 6);
        // Set 2, entry 1: table 9, round 2 + 1 = 3, and pairs 501 and 602.
        QVERIFY(readFileBytes(path).contains("* KOMPLET 2\t\tNS\tEW\r\n9\t3\t*\t501\t602\r\n"));
        // One message in all, for the refused pattern; the save and the good load ask nothing.
        QCOMPARE(prompts.askedTexts(), QStringList{"To nie jest wzorzec dla tego turnieju\nTutaj baza=3, stołów jest 2."});
    }

    void unreadablePatternClosesTheWindow()
    {
        TournamentState st = sector(base(), 2, 2);
        WindowPrompts prompts;
        // A path in the temporary directory that no test creates.
        const QString missing = m_dir.filePath("brak.bmt");
        prompts.patternsToLoad = {missing};
        bool closed = false;
        DialogSeam<TfrmNietyp>::setNextAnswer([&](TfrmNietyp &d) {
            d.show();
            QTest::mouseClick(button(d, "BitBtn5"), Qt::LeftButton);
            // Recorded inside the lambda, because the dialog is out of reach once the check has
            // thrown.
            closed = !d.isVisible();
            return d.result();
        });
        // Stays empty if nothing is thrown, and then the search for the path below fails the test.
        QString error;
        try {
            CheckNonTypicalSector(st, 2, 0, prompts);
        } catch (const BrixError &e) {
            error = e.text();
        }
        QVERIFY(closed);
        QVERIFY2(error.contains(missing), qPrintable(error));
        QVERIFY(prompts.asked.isEmpty()); // reported by the caller, not by the window
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSectorDialogs)
#include "tst_sectordialogs.moc"
