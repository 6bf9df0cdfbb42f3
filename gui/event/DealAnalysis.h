#pragma once

#include "files/deals/DoubleDummy.h"

#include <vector>

class QWidget;

// The double-dummy analysis of a file's deals as the window runs it: on a
// thread of its own (the solver's own threads under it), the window's event
// loop running meanwhile, so that it keeps painting and its timers keep
// firing; a long batch (more than one solver call) shows its progress in a
// dialog ("AnalysisProgress") that takes the director's clicks meanwhile.
// Rethrows the analysis' BrixError on this thread.
std::vector<DdTable> AnalyseOffTheWindow(QWidget *parent, const std::vector<Deal> &deals);
