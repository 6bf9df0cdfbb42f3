/*
 * Composes the name and version texts and reads the About box's links from the settings. The
 * version is optional throughout: without it the upper text and the splash line shrink to the bare
 * name, and the lower text is empty.
 */
#include "base/AboutTexts.h"

#include "base/MessageTexts.h"

#include "base/UserSettings.h"

QString AboutUpperText(const QString &name, const std::optional<ExeVersion> &version)
{
    if (!version)
        return name;
    return name + QLatin1Char('\n') + Msg::Version
        + QStringLiteral("%1.%2").arg(version->major).arg(version->minor);
}

QString AboutLowerText(const std::optional<ExeVersion> &version)
{
    if (!version)
        return {};
    return Msg::Build + QString::number(version->build);
}

QString SplashVersionLine(const QString &name, const std::optional<ExeVersion> &version, const QString &word)
{
    if (!version)
        return name;
    // With major 3, minor 0, release 1 and build 7 this ends in "3.0.7": the third number is the
    // build, not the release.
    return name + QStringLiteral(", ") + word + QLatin1Char(' ')
        + QStringLiteral("%1.%2.%3").arg(version->major).arg(version->minor).arg(version->build);
}

AboutLinks ReadAboutLinks()
{
    UserSettings settings(QStringLiteral("QVX"), QStringLiteral("brix"));
    settings.beginGroup(QStringLiteral("About"));
    // Only an empty string takes the fallback; a stored value made of spaces is kept as it is.
    const auto value = [&settings](const char *key, const char *fallback) {
        const QString stored = settings.value(QLatin1String(key)).toString();
        return stored.isEmpty() ? QString::fromUtf8(fallback) : stored;
    };
    // The values fill the fields of AboutLinks by position. All are strings, so two swapped lines
    // would still compile.
    return {
        value("HelpUrl", "https://www.example.org/brix/pomoc/"),
        value("HelpCaption", "www.example.org/brix/pomoc"),
        value("MailUrl", "mailto:brix@example.org"),
        value("MailCaption", "brix@example.org"),
        value("WebUrl", "https://www.example.org/brix/"),
        value("WebCaption", "www.example.org/brix"),
    };
}
