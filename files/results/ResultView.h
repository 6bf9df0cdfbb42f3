#pragma once

class TournamentFiles;

#include "files/results/ResultFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reading Tarn's result files back for a director's view of what was written.

// The score words of a score file's bytes (.ZAP, .ZAI) and the contract
// records of a contract file's bytes (.KNT), in record order. Only whole
// records are read; a shorter remainder at the end is left out.
QList<ScoreWord> ScoreWordsFromBytes(const QByteArray &bytes);
QList<ContractRecord> ContractRecordsFromBytes(const QByteArray &bytes);

// The same read from a tournament's files. Throws BrixError naming the file
// when it is missing, unreadable or absurdly large.
QList<ScoreWord> ReadScoreWords(const TournamentFiles &files);
QList<ContractRecord> ReadContractRecords(const TournamentFiles &files);

// One result as the director reads it. Fields not meaningful for the kind
// of result are empty.
struct ResultDescription
{
    QString score;    // "990", "-100", "pass", "average", "split 35%-60%", "not recognised", "empty"
    QString contract; // "4 S x", "3 NT", "7 C xx"
    QString declarer; // "N", "E", "S", "W"
    QString result;   // "+1", "=", "-2"
    QString lead;     // "HK", "C10", "D?" for an unknown rank, "?" for an unknown suit

    // The non-empty fields joined by single spaces: "990 4 S x N +1 HK".
    QString toText() const;
};

ResultDescription DescribeResult(ScoreWord scoreWord, const ContractRecord &record);
