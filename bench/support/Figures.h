#pragma once

#include <vector>

// What the benchmarks measure with, alike in each.

// The value at fraction p (0 to 1) of the sorted values; 0 for none.
double percentile(std::vector<double> values, double p);
// The process's processor time so far, user and system, in milliseconds.
double processorMs();
// The calling thread's processor time so far, in milliseconds.
double threadProcessorMs();
// The process's resident memory in MiB (Linux; elsewhere 0).
double residentMiB();
// Runs the event loop for `ms` milliseconds.
void runFor(int ms);
