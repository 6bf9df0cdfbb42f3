#pragma once

#include "base/ExeVersion.h"

#include <QString>

#include <optional>

// The texts that show a program's name and version: the About box of both
// programs and the splash of brix. `name` is the program's file name without
// folder and extension (ExeName()); without a version only the name is shown.

// "brix\nwersja 3.0" (name, a line feed, "wersja " and major.minor), or the
// bare name.
QString AboutUpperText(const QString &name, const std::optional<ExeVersion> &version);
// "kompilacja 3" (the build number), or empty.
QString AboutLowerText(const std::optional<ExeVersion> &version);
// "brix, wersja 3.0.3": name, ", ", the word, one space and
// major.minor.build (the release number is left out), or the bare name.
QString SplashVersionLine(const QString &name, const std::optional<ExeVersion> &version,
                          const QString &word);

// The addresses and captions of the About box's links. They are settings of
// organisation "QVX", application "brix" (on Windows the registry key
// HKEY_CURRENT_USER\Software\QVX\brix), group "About", so that a club or a
// distributor can point them elsewhere without a new build:
//   HelpUrl, HelpCaption   the help page ("Pomoc:")
//   MailUrl, MailCaption   the maker's e-mail (a "mailto:" address)
//   WebUrl, WebCaption     the maker's web page; also what a link label
//                          opens when nothing else was set for it
// A missing or empty value reads as its default.
struct AboutLinks
{
    QString helpUrl;
    QString helpCaption;
    QString mailUrl;
    QString mailCaption;
    QString webUrl;
    QString webCaption;
};
AboutLinks ReadAboutLinks();
