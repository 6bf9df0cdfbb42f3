/*
 * Reads a tool's arguments in two steps: the constructor sorts and checks the words itself, then
 * gives Qt's parser a list that leaves it nothing to interpret. has() is the gate for the later
 * questions: value() and number() ask it first and return their fallback when it says no. Whatever
 * cannot be accepted is thrown as a CommandLineError.
 */
#include "base/CommandLine.h"

#include "base/Numbers.h"

#include <QCommandLineOption>

namespace {
// Callers declare and ask for names with their dashes, as in "--slot", while Qt's parser knows
// them without.
QString bare(const QString &name)
{
    return name.startsWith(QLatin1String("--")) ? name.mid(2) : name;
}
} // namespace

CommandLine::CommandLine(const QStringList &arguments, const QSet<QString> &valueOptions, const QSet<QString> &switches,
                         const Texts &texts)
    : m_declared(valueOptions + switches), m_texts(texts)
{
    // The words are sorted first: options (each value joined to its name,
    // so that a value such as "-1" is never taken for an option) ahead of a
    // "--", positional words after it. Qt's parser then reads them.
    QStringList words{QStringLiteral("program")};
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        // Only the first "=" separates name and value, so "--name=a=b" gives the value "a=b".
        const QString name = eq > 0 ? a.left(eq) : a;
        if (valueOptions.contains(name)) {
            if (eq > 0) {
                words << a;
            } else {
                // The next word is the value whatever it looks like: in "--slot --watch" the
                // slot's value is "--watch". Only the end of the list counts as a missing value.
                if (i + 1 >= arguments.size())
                    throw CommandLineError{name + QStringLiteral(" needs a value")};
                // "--slot" and "-1" become "--slot=-1". The increment skips the value, which would
                // otherwise be read again as a word of its own.
                words << name + QLatin1Char('=') + arguments.at(++i);
            }
        } else if (switches.contains(name) && eq < 0) {
            words << a;
        } else {
            // A switch given a value, such as "--name=1", ends here too, and so does a bare "--".
            throw CommandLineError{QStringLiteral("unknown option ") + a + m_texts.unknownOptionHint};
        }
    }
    // The value name is what tells Qt that the option takes a value; the switches below are added
    // without one.
    for (const QString &name : valueOptions)
        m_parser.addOption(QCommandLineOption(bare(name), QString(), QStringLiteral("value")));
    for (const QString &name : switches)
        m_parser.addOption(QCommandLineOption(bare(name)));
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Qt skips the first word as the program's name and takes everything after "--" as positional,
    // so "-2" comes through unchanged.
    words << QStringLiteral("--") << positional;
    if (!m_parser.parse(words))
        throw CommandLineError{m_parser.errorText()};
    m_positional = m_parser.positionalArguments();
    m_parsed = true;
}

CommandLine::CommandLine(const QStringList &arguments, Lenient)
{
    // m_parsed stays false, so has() answers no for every name, and value() and number() give
    // their fallbacks.
    m_positional = arguments;
}

bool CommandLine::has(const QString &name) const
{
    // An option the tool does not take is never given (a shared reader
    // may ask for one).
    return m_parsed && m_declared.contains(name) && m_parser.isSet(bare(name));
}

QString CommandLine::value(const QString &name, const QString &fallback) const
{
    if (!has(name))
        return fallback;
    // With "--slot 1 --slot 2" the answer is "2". An option given as "--name=" counts as given and
    // yields an empty text, not the fallback.
    const QStringList values = m_parser.values(bare(name));
    return values.isEmpty() ? fallback : values.last();
}

int64_t CommandLine::number(const QString &name, int64_t fallback, int64_t min, int64_t max) const
{
    // The fallback is not checked against min and max, so a caller can use a value outside the
    // range to mean "not given".
    if (!has(name))
        return fallback;
    return number(name, value(name), min, max);
}

int64_t CommandLine::number(const QString &name, const QString &text, int64_t min, int64_t max) const
{
    // Text that is no number and a number out of range get the same message, which states both
    // limits; the limits themselves are allowed.
    const std::optional<int64_t> v = ToInt64(text, NumberRule::Typed);
    if (!v || *v < min || *v > max) {
        QString message = QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(min).arg(max);
        if (m_texts.quoteRejectedNumber)
            message += QStringLiteral(", not \"%1\"").arg(text);
        throw CommandLineError{message};
    }
    return *v;
}

QString CommandLine::requirePositional(int index, const QString &what) const
{
    // The index counts from 0; a negative one is not caught here.
    if (index >= m_positional.size())
        throw CommandLineError{QStringLiteral("missing ") + what};
    return m_positional.at(index);
}

void CommandLine::allowPositional(int count) const
{
    // The first surplus word is the one at position count: with a count of 1, "a.bws b c" names
    // "b".
    if (m_positional.size() > count)
        throw CommandLineError{QStringLiteral("unexpected argument \"%1\"").arg(m_positional.at(count))};
}
