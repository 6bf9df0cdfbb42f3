#pragma once

#include "tools/brixcli/Command.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// Arguments of one command: positional words, "--name value" options and
// "--flag" switches. Anything not declared is a usage error.
class CliArgs
{
public:
    CliArgs(const QStringList &args, const QSet<QString> &valueOptions, const QSet<QString> &flags);

    const QStringList &positional() const { return m_positional; }
    bool has(const QString &name) const { return m_values.contains(name) || m_flags.contains(name); }
    QString value(const QString &name, const QString &fallback = {}) const { return m_values.value(name, fallback); }
    // A whole decimal number within min..max, or a usage error naming the option.
    int intValue(const QString &name, int fallback, int min, int max) const;
    QString requirePositional(int index, const QString &what) const;
    // A usage error naming the first positional word beyond `count`.
    void allowPositional(int count) const;

private:
    QStringList m_positional;
    QMap<QString, QString> m_values;
    QSet<QString> m_flags;
};
