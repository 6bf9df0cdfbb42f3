#pragma once

class TournamentFiles;

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

// Tarn's two result files: a score file (.ZAP pairs, .ZAI individual) of
// signed 16-bit little-endian score words and a contract file (.KNT) of
// 8-byte contract records. Record n starts at n * record size; the same
// record number addresses one result in both files.

struct ContractRecord
{
    std::array<uint8_t, 8> bytes{};
    bool operator==(const ContractRecord &) const = default;
};

// One score word: North-South's score, 0 pass, 9999 not recognised,
// 10000 average, 9780..10220 split score, 30000 empty slot.
using ScoreWord = int16_t;

namespace ScoreWords {
constexpr ScoreWord NotRecognised = 9999;
constexpr ScoreWord Average = 10000;
constexpr ScoreWord Empty = 30000;
}

// Byte 0 of a contract record besides the levels 1..7.
namespace ContractKind {
constexpr uint8_t Pass = 0;
constexpr uint8_t Average = 8;
constexpr uint8_t Empty = 9;
constexpr uint8_t Split = 10;
}

// Creates the tournament's ".KNT" with `count` empty records (9, 0, ..., 0)
// when no such file exists (whatever the case of its name); an existing file
// is left as it is. Throws BrixError naming the file when it cannot be created.
void CreateKntFile(const TournamentFiles &files, int32_t count);

// 0-based record number of the result in `slot` (1..resultsPerBoard) of board
// `ordinal` (1..boardCount). Throws BrixError when ordinal, slot or
// resultsPerBoard is below 1 or the number does not fit 32 bits.
int32_t ResultSlot(int32_t ordinal, int32_t slot, int32_t resultsPerBoard);

// The code of a split score a%-b% (percentages 0..100, rounded to steps of 5):
// 9780 + 21 * ((a + 2) / 5) + (b + 2) / 5. 50-50 gives 10000.
int32_t EncodeSplitScore(int32_t a, int32_t b);
// The percentages a split score's code stands for; nothing for a code
// outside 9780..10220.
std::optional<std::pair<int, int>> DecodeSplitScore(int32_t code);

// Reads "a%-b%" (spaces allowed anywhere; anything after the second "%" is
// ignored). `text` is trimmed and stripped of spaces in place. True when both
// are whole numbers 0..100 and multiples of 5; on false, a and b may hold
// partial values.
bool ParseSplitScore(QString &text, int &a, int &b);

// Writes one result: the score word into record `resultSlot` of the score
// file (".ZAP" pairs, ".ZAI" individual), then the contract record into the
// same record of the ".KNT". Both files must exist (found whatever the case of
// their names) and already hold that record: they are never created, extended
// or shortened. Both are checked before either is written, so a missing or
// short .KNT leaves the score file as it was. Throws BrixError naming the
// file and what went wrong.
void WriteResult(const TournamentFiles &files, int32_t resultSlot, ScoreWord scoreWord, const ContractRecord &record);
