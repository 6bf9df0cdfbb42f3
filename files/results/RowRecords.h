#pragma once

#include "files/results/ResultFiles.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// One row of ReceivedData as the terminals' server stored it: the raw texts,
// untrimmed.
struct ReceivedResult
{
    int32_t board = 0; // printed board number
    bool erased = false;
    QString contract;  // "4 S x", "3 NT", "PASS"
    QString declarer;  // NS/EW column: "N", "E", "S", "W"
    QString result;    // "+1", "=", "-2"
    QString lead;      // "HK", "C10"
    QString remarks;   // "Not played", "40%-60%", "*"
    QDateTime entered; // when the terminal stored it (its date and time); invalid when unknown
};

// The score word and contract record that one received row puts into
// Tarn's result files.
struct RowRecords
{
    ScoreWord scoreWord = 0;
    ContractRecord contract;
};

RowRecords BuildRowRecords(const ReceivedResult &row);

// The remarks of a row as results read them: trimmed, and a board "Not
// played" as the average "50%-50%".
QString NormalisedRemarks(const QString &remarks);

// Tarn's mark of pairs that sat in the wrong lines, in a row's remarks: one
// is added to the score word of a scored board.
inline const QString WrongLinesMark = QStringLiteral("*");
bool IsWrongLines(const QString &remarks);

// North-South's score of a board scored as a number: the score word, less
// the one the wrong-lines mark added; none for an average, a split score, a
// contract not recognised or an empty slot.
std::optional<int32_t> NsScore(const RowRecords &r, bool wrongLines);
