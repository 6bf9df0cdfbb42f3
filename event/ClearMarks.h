#pragma once

#include "event/CellId.h"

class EventSession;
class MessagePrompts;

// "Zgaś zaznaczenie": clears this copy's mark of the cell's newest valid
// result, so that the next pass writes it into Tarn's files again; false
// when the cell holds none. The mark goes together with its line in the
// journal, or not at all.
bool ClearResultMark(EventSession &session, const CellId &cell);

// "Zgaś wszystkie zaznaczenia": clears this copy's mark on every row (the
// other copies' marks stay), with its line in the journal, empties the grid
// and tells the director to start watching again by hand.
void ClearEveryMark(EventSession &session, MessagePrompts &prompts);
