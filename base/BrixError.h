#pragma once

#include <QString>
#include <stdexcept>

// The one error type of brix's logic. Its text is what the director reads:
// it names the file or table and says what went wrong. Form handlers catch it
// at their edge and show it; the program goes on from the state reached.
class BrixError : public std::runtime_error
{
public:
    explicit BrixError(const QString &text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const noexcept { return m_text; }

private:
    QString m_text;
};

// The database was locked by another program (the terminals' server or
// another copy of brix). Not a reason to stop: the next pass tries again.
class BrixBusyError : public BrixError
{
public:
    using BrixError::BrixError;
};

[[noreturn]] inline void brixFail(const QString &text) { throw BrixError(text); }
