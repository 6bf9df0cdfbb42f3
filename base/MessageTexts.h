#pragma once

#include <QString>

// The program's own message dialog: what a question looks like and what it
// answers. The numbers are the modal results the rest of brix compares with.
enum class MessageKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

namespace MessageButton {
enum : unsigned { Yes = 1, No = 2, Ok = 4, Cancel = 8, Retry = 32, Ignore = 64 };
}

// What the dialog answers: the modal result of the button pressed (Cancel
// also for the close box).
enum class DialogResult : int { Ok = 1, Cancel = 2, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// Shared Polish texts of both programs.
namespace Msg {
inline const QString Version = QStringLiteral("wersja ");
inline const QString Build = QStringLiteral("kompilacja ");
inline const QString TarnTournaments = QStringLiteral("Turnieje Tarna");
inline const QString AskBarometer = QStringLiteral("Czy to jest barometr (na dochodzenie lub duży Howell)?");
inline const QString BwsDatabases = QStringLiteral("Pierniczkowe bazy danych");
inline const QString IndividualSuffix = QStringLiteral(" (turniej indywidualny)");
inline const QString Watching = QStringLiteral("czuwam ...");
inline const QString Problems = QStringLiteral("są problemy...");
inline const QString Working = QStringLiteral("Pracuje się ...");
inline const QString ExistsOverwrite = QStringLiteral(" istnieje.\nNadpisać?");
inline const QString Complete = QStringLiteral("Kpl.");
inline const QString NotPatternForTournament = QStringLiteral("To nie jest wzorzec dla tego turnieju");
inline const QString HereBase = QStringLiteral("Tutaj baza=");
inline const QString TablesAre = QStringLiteral(", stołów jest ");
inline const QString NonTypicalPattern = QStringLiteral("Wzór sektora nietypowego");
inline const QString RolvexRequired = QStringLiteral("Rolvex musi być zainstalowana!");
inline const QString StartWatchingManually = QStringLiteral("Czuwanie uruchom teraz ręcznie.");
// A command of the window that could not get the .bws from the terminals'
// server in its time.
inline const QString BwsBusyNothingChanged =
    QStringLiteral("Baza pierniczkowa jest zajęta przez inny program. Nic nie zmieniono; spróbuj ponownie za chwilę.");
inline const QString PairsSuffix = QStringLiteral(" (turniej par)");
inline const QString RolvexNotInstalled = QStringLiteral("ROLVEX nie jest zainstalowana!");
inline const QString NoBanBaiOrRolvex = QStringLiteral("Brak bazy .BAN/.BAI lub\nRolvex nie jest zainstalowana");
} // namespace Msg
