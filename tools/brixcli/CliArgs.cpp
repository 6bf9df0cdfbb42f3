#include "tools/brixcli/CliArgs.h"

CliArgs::CliArgs(const QStringList &args, const QSet<QString> &valueOptions, const QSet<QString> &flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a.startsWith(QLatin1String("--"))) {
            QString name = a;
            QString value;
            bool inlineValue = false;
            const int eq = a.indexOf(QLatin1Char('='));
            if (eq > 0) {
                name = a.left(eq);
                value = a.mid(eq + 1);
                inlineValue = true;
            }
            if (valueOptions.contains(name)) {
                if (!inlineValue) {
                    if (i + 1 >= args.size())
                        throw UsageError{name + QStringLiteral(" needs a value")};
                    value = args.at(++i);
                }
                m_values.insert(name, value);
            } else if (flags.contains(name) && !inlineValue) {
                m_flags.insert(name);
            } else {
                throw UsageError{QStringLiteral("unknown option ") + a};
            }
        } else {
            m_positional << a;
        }
    }
}

int CliArgs::intValue(const QString &name, int fallback, int min, int max) const
{
    if (!m_values.contains(name))
        return fallback;
    bool ok = false;
    const int v = m_values.value(name).trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        throw UsageError{QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(min).arg(max)};
    return v;
}

void CliArgs::allowPositional(int count) const
{
    if (m_positional.size() > count)
        throw UsageError{QStringLiteral("unexpected argument \"%1\"").arg(m_positional.at(count))};
}

QString CliArgs::requirePositional(int index, const QString &what) const
{
    if (index >= m_positional.size())
        throw UsageError{QStringLiteral("missing ") + what};
    return m_positional.at(index);
}
