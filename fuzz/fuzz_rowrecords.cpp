// One ReceivedData row with arbitrary texts turned into Tarn's records.
//
// Input: control byte (bit 0 erased, bit 1 texts as raw UTF-16), four bytes
// of board number, then contract, declarer, result, lead and remarks
// separated by NUL bytes.

#include "files/results/ResultView.h"
#include "files/results/RowRecords.h"
#include "files/results/ScoreProvider.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Cursor cursor(data, size);
    const uint8_t control = cursor.byte();
    const bool raw16 = control & 2;
    ReceivedResult row;
    row.erased = control & 1;
    row.board = cursor.int32();
    row.contract = fuzz::textFrom(cursor.until('\0'), raw16);
    row.declarer = fuzz::textFrom(cursor.until('\0'), raw16);
    row.result = fuzz::textFrom(cursor.until('\0'), raw16);
    row.lead = fuzz::textFrom(cursor.until('\0'), raw16);
    row.remarks = fuzz::textFrom(cursor.rest(), raw16);

    try {
        const RowRecords out = BuildRowRecords(row);
        const uint8_t kind = out.contract.bytes[0];
        if (kind > ContractKind::Split)
            fuzz::finding("contract record of an unknown kind");
        if (row.erased && (out.scoreWord != ScoreWords::Empty || kind != ContractKind::Empty))
            fuzz::finding("an erased row is not an empty slot");
        if (kind == ContractKind::Split && (out.scoreWord < 9780 || out.scoreWord > 10220))
            fuzz::finding("split score outside its codes");
        if (kind >= 1 && kind <= 7 && (out.contract.bytes[1] > 4 || out.contract.bytes[2] > 2
                                       || out.contract.bytes[3] > 3 || out.contract.bytes[4] > 4
                                       || out.contract.bytes[5] > 13))
            fuzz::finding("contract record byte outside its codes");
        // What the grid would show for it.
        DescribeResult(out.scoreWord, out.contract).toText();
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    return 0;
}
