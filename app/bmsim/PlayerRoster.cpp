/*
 * Hands out distinct identifiers and makes up a person for each of them. Identifiers come from one
 * running random stream plus a set of those already used, while each person comes from a stream of
 * their own keyed by seed and identifier. playerFor() therefore needs no earlier newIdentifier()
 * call and gives the same person in whatever order it is asked. writeDatabase() turns the finished
 * players into records keyed by their padded identifier.
 */
#include "app/bmsim/PlayerRoster.h"

#include "base/BrixError.h"
#include "bws/PlayerDatabase.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const char *const MaleNames[] = {"Jan", "Piotr", "Krzysztof", "Andrzej", "Tomasz", "Paweł", "Michał", "Marcin",
                                 "Grzegorz", "Józef", "Łukasz", "Wojciech", "Zbigniew", "Jerzy", "Stanisław",
                                 "Mirosław", "Ryszard", "Maciej", "Bartłomiej", "Wiesław", "Sławomir", "Przemysław"};
const char *const FemaleNames[] = {"Anna", "Maria", "Katarzyna", "Małgorzata", "Agnieszka", "Barbara", "Ewa",
                                   "Elżbieta", "Zofia", "Joanna", "Krystyna", "Jadwiga", "Urszula", "Grażyna",
                                   "Beata", "Dorota", "Halina", "Bożena", "Jolanta", "Iwona", "Łucja", "Żaneta"};
// Surnames in their masculine form; -ski, -cki and -dzki take -ska, -cka, -dzka.
const char *const Surnames[] = {"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski",
                                "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur",
                                "Kwiatkowski", "Krawczyk", "Piotrowski", "Grabowski", "Pawłowski", "Michalski",
                                "Król", "Wieczorek", "Jabłoński", "Wróbel", "Majewski", "Olszewski", "Stępień",
                                "Jaworski", "Malinowski", "Górski", "Żak", "Ślusarczyk", "Łuczak", "Sadowski",
                                "Zawadzki", "Błaszczyk", "Czerwiński", "Sikora", "Ostrowski", "Świątek"};
const char *const Districts[] = {"Mazowiecki", "Śląski", "Dolnośląski", "Wielkopolski", "Małopolski", "Pomorski",
                                 "Łódzki", "Lubelski", "Podkarpacki", "Kujawsko-Pomorski", "Warmińsko-Mazurski",
                                 "Zachodniopomorski", "Świętokrzyski", "Opolski", "Lubuski", "Podlaski"};
const char *const Clubs[] = {"Klub Brydżowy Sokół", "KS Hetman", "Brydżowa Akademia Kraków", "AZS Brydż",
                             "Łódzki Klub Brydżowy", "Pomorski Klub Brydża", "Klub Brydżowy Żubr",
                             "Stowarzyszenie Brydżowe Kaszuby", "Brydż Klub Ślęża", "KB Mewa Gdynia"};
const char *const Notes[] = {"junior", "senior", "sędzia", "instruktor", "młodzik"};

// N is taken from the array, so a list can grow without other edits, but a changed length or order
// gives other people for the same seed. The texts hold Polish letters, hence fromUtf8.
template <size_t N>
QString pick(SimRandom &random, const char *const (&list)[N])
{
    return QString::fromUtf8(list[random.below(int(N))]);
}

// "Kowalski" becomes "Kowalska" and "Zawadzki" becomes "Zawadzka", while "Nowak" and "Wójcik" stay
// as they are.
QString feminine(const QString &surname)
{
    for (const char *ending : {"ski", "cki", "dzki"}) {
        if (surname.endsWith(QLatin1String(ending)))
            return surname.chopped(1) + QLatin1Char('a');
    }
    return surname;
}

} // namespace

// Pads to five digits: 1234 gives "01234", 45678 stays "45678".
QString SimPlayer::databaseId() const { return QStringLiteral("%1").arg(identifier, 5, 10, QLatin1Char('0')); }

PlayerRoster::PlayerRoster(uint64_t seed) : m_seed(seed), m_random(seed, 0x1d5) {}

int PlayerRoster::newIdentifier()
{
    // There are far more identifiers than seats any event has, so this ends.
    for (;;) {
        // One in five gets four digits, 1000 to 9999, the others five, 10000 to 99999. The first
        // digit is never 0, so the number keeps its length when typed as plain text.
        const int id = m_random.below(5) == 0 ? 1000 + m_random.below(9000) : 10000 + m_random.below(90000);
        if (!m_used.contains(id)) {
            m_used.insert(id);
            return id;
        }
    }
}

SimPlayer PlayerRoster::playerFor(int identifier) const
{
    // A fresh stream instead of m_random: drawing from the shared one would make a person depend
    // on the calls before and shift the identifiers that follow.
    SimRandom random(m_seed, 0x9a3e, uint64_t(identifier));
    SimPlayer p;
    p.identifier = identifier;
    const bool woman = random.below(3) == 0;
    p.imie = woman ? pick(random, FemaleNames) : pick(random, MaleNames);
    const QString surname = pick(random, Surnames);
    p.nazwisko = woman ? feminine(surname) : surname;
    // Whole numbers 0 to 40, a quarter of them with a half added in Polish notation, such as
    // "17,5".
    p.wk = QString::number(random.below(41)) + (random.below(4) == 0 ? QStringLiteral(",5") : QString());
    p.okreg = pick(random, Districts);
    // One player in five carries a note, and on the next line one in eight has no club; the others
    // get an empty text or a club name.
    p.info = random.below(5) == 0 ? pick(random, Notes) : QString();
    p.klub = random.below(8) == 0 ? QString() : pick(random, Clubs);
    return p;
}

void PlayerRoster::writeDatabase(const QString &path, const QList<SimPlayer> &players)
{
    QList<std::pair<QString, PlayerRecord>> rows;
    // PlayerRecord is filled by position, so this order must follow its fields.
    for (const SimPlayer &p : players)
        rows.append({p.databaseId(), PlayerRecord{p.imie, p.nazwisko, p.wk, p.okreg, p.info, p.klub}});
    StorePlayers(path, rows);
}
