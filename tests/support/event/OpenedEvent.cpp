#include "tests/support/event/OpenedEvent.h"

OpenedEvent::OpenedEvent(int sections, int tables, int rounds, int boardsPerRound)
    : ev(sections, tables, rounds, boardsPerRound)
{
    auto db = ev.open();
    st = ev.loadState(*db);
    session.open(std::move(db));
    session.refresh();
}
