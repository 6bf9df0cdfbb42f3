#pragma once

#include "event/ScriptedPrompts.h"

class CommandLine;

#include <QSet>
#include <QStringList>
#include <optional>

// Answers the logic's questions from command-line options, for commands that
// open a tournament or build a .bws without a window:
//   --sector-kind reservoir|bighowell|barometer|other   the non-typical sector chooser
//   --barometer yes|no                                   "is it a barometer?" (individual)
//   --pattern FILE.bmt   loads that pattern into the sector check grid, then accepts
//   --accept             accepts the sector check grid as derived
// A question that no option answers is an error naming the option to give;
// so is a --pattern that does not fit the tournament. Notices (information
// messages) are kept in the prompts (prompts().notices()). The terminal
// settings dialog is answered "Nie" (stored as they stand, nothing started);
// when a time in the database is out of range it cannot close that way, and
// the answer is then "Zaniechaj" (nothing stored) with a notice.
class CliAnswers
{
public:
    CliAnswers();
    CliAnswers(const CliAnswers &) = delete;
    CliAnswers &operator=(const CliAnswers &) = delete;

    // The options above, for the command's CommandLine, and their values
    // read from it; throws UsageError on a bad value.
    static QSet<QString> valueOptions();
    static QSet<QString> switches();
    void readOptions(const CommandLine &args);
    // The lines of the usage text that describe the options above.
    static QString optionsUsage();

    std::optional<SectorKind> sectorKind;
    std::optional<bool> barometer;
    QString pattern;
    bool accept = false;
    // Set by the command: the answer to "... istnieje. Nadpisać?"; with
    // existingIsError, "no" is an error that names --overwrite instead.
    bool overwrite = false;
    bool existingIsError = false;
    // Set by the command: the answer to any other yes/no question; unset
    // means such a question is an error.
    std::optional<bool> yes;

    // The prompts that answer as the options say, for as long as this lives.
    ScriptedPrompts &prompts() { return m_prompts; }
    // The notices, each on one line.
    QStringList noticeLines() const;

private:
    ScriptedPrompts m_prompts;
    QString m_patternRefusal; // the notice refusing a pattern that did not fit
    int m_sectorCheckPresses = 0;
};
