// The PBN reader fed arbitrary bytes: it reads boards or refuses with its
// message, and every board it gives back is a whole deal: each of the 52
// cards in exactly one hand, 13 in each, a board number of its own.
//
// Input: the file.

#include "fuzz/FuzzSupport.h"
#include "files/deals/PbnReader.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const std::vector<PbnBoard> boards = ReadPbn(bytes, QStringLiteral("F.pbn"));
        if (boards.empty())
            fuzz::finding("a file read without a board");
        std::set<int32_t> numbers;
        for (const PbnBoard &b : boards) {
            if (b.board < 1 || !numbers.insert(b.board).second)
                fuzz::finding("a board number read twice or below 1");
            for (int suit = 0; suit < 4; ++suit) {
                unsigned all = 0;
                for (int seat = 0; seat < 4; ++seat) {
                    const unsigned cards = b.deal.cards[size_t(seat)][size_t(suit)];
                    if (all & cards)
                        fuzz::finding("a card in two hands");
                    all |= cards;
                }
                if (all != 0x7FFC)
                    fuzz::finding("a suit without all its thirteen cards");
            }
            for (int seat = 0; seat < 4; ++seat)
                if (b.deal.count(Seat(seat)) != 13)
                    fuzz::finding("a hand without thirteen cards");
            // What brix writes of it reads back as the same deal.
            const QByteArray again = "[Board \"1\"]\n[Deal \"" + dealText(b.deal, Seat(b.board % 4)).toLatin1() + "\"]\n";
            if (!(ReadPbn(again, QStringLiteral("G.pbn")).front().deal == b.deal))
                fuzz::finding("a deal written and read back differs");
        }
    } catch (const BrixError &e) {
        fuzz::expected(e);
    }
    return 0;
}
