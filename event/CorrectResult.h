#pragma once

#include "event/CellId.h"
#include "event/Corrections.h"

#include <functional>

class EventSession;

enum class Correction { NothingToCorrect, Cancelled, Stored };

// "Popraw zapis": corrects the newest valid result of a cell. `edit` gets the
// dialog's contents and says whether to store them (the window's dialog, the
// command line's options). NothingToCorrect when the cell holds no result
// that can be corrected. The row is stored together with its line in the
// journal (the row before and after), in one transaction: when the line
// cannot be written, nothing is stored. The cell empties until the next pass
// writes the corrected result into Tarn's files.
Correction CorrectResult(EventSession &session, const CellId &cell, const std::function<bool(CorrectionForm &)> &edit);
