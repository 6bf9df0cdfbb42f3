// How well the slip rules of the traveller tell a slip at a terminal from
// club bridge, on five club sessions of 9 tables and 27 boards with slips
// planted (tests/support/slips): declarers typed on the wrong side, results
// typed with the wrong sign; with the deals loaded and without.
//
// Goals: with the deals, every side slip whose lead was entered, at least 6
// in 10 sign slips of two tricks or more, at most 3 false alarms in 1,000
// clean lines; without, at most 5 in 1,000, and at least 85 % of the side
// slips still caught.

#include "tests/support/slips/ClubSessions.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder = QStringLiteral(BRIX_TEST_DATA_DIR "/deals");
    const std::vector<ClubBoard> boards = ClubSessions(folder);
    for (const bool withDeals : {true, false}) {
        const SlipFigures f = MarkAndCount(boards, withDeals);
        out << (withDeals ? "with the deals:    " : "without the deals: ") << "false alarms " << f.falseAlarms << " in "
            << f.clean << " clean lines (" << QString::number(1000.0 * f.falseAlarms / f.clean, 'f', 1)
            << " in 1,000); side slips caught " << f.sideCaught << "/" << f.sideSlips << " ("
            << QString::number(f.percent(f.sideCaught, f.sideSlips), 'f', 0) << " %), with the lead entered "
            << f.sideWithLeadCaught << "/" << f.sideWithLead << "; sign slips caught " << f.signCaught << "/"
            << f.signSlips << ", of two tricks or more " << f.signCaught2 << "/" << f.signSlips2 << " ("
            << QString::number(f.percent(f.signCaught2, f.signSlips2), 'f', 0) << " %)\n";
    }
    return 0;
}
