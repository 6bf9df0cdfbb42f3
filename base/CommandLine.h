#pragma once

#include <QCommandLineParser>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

// A command line that cannot be read: the text names what is wrong, for one
// line on stderr.
struct CommandLineError
{
    QString text;
};

// The command-line tools' one reader of their arguments (brixcli's
// commands, bmsim, brix's own word), on Qt's QCommandLineParser.
//
// Options are long ones only: "--name value" or "--name=value" for an option
// that takes a value, "--name" for a switch. Every other word is positional,
// also one that starts with a single "-" ("-2", a result, or a negative
// number): the tools take no short options. What is not declared is an
// error, unless the reader is lenient (brix, whose only argument is a word
// and which starts whatever else it is given).
class CommandLine
{
public:
    struct Texts
    {
        // Appended to "unknown option --x" (bmsim points at its --help).
        QString unknownOptionHint;
        // Whether a number out of its range is quoted in the error
        // ("..., not \"x\"").
        bool quoteRejectedNumber = false;
    };

    // `arguments` without the program's name. Throws CommandLineError.
    CommandLine(const QStringList &arguments, const QSet<QString> &valueOptions, const QSet<QString> &switches,
                const Texts &texts);
    CommandLine(const QStringList &arguments, const QSet<QString> &valueOptions, const QSet<QString> &switches)
        : CommandLine(arguments, valueOptions, switches, Texts())
    {
    }
    // Every word positional, whatever it looks like: brix's one argument.
    struct Lenient
    {
    };
    CommandLine(const QStringList &arguments, Lenient);

    const QStringList &positional() const { return m_positional; }
    bool has(const QString &name) const;
    // The value of an option that takes one (the last one given); `fallback`
    // when it is not given.
    QString value(const QString &name, const QString &fallback = {}) const;
    // A whole number (typed rule) within min..max, `fallback` when not given;
    // throws CommandLineError naming the option otherwise.
    int64_t number(const QString &name, int64_t fallback, int64_t min, int64_t max) const;
    // The same for any text given for `name` (a part of a value).
    int64_t number(const QString &name, const QString &text, int64_t min, int64_t max) const;
    // "missing WHAT" when there is no positional word `index`.
    QString requirePositional(int index, const QString &what) const;
    // "unexpected argument \"x\"" for the first word beyond `count`.
    void allowPositional(int count) const;

private:
    QCommandLineParser m_parser;
    bool m_parsed = false;
    QStringList m_positional;
    QSet<QString> m_declared;
    Texts m_texts;
};
