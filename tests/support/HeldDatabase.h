#pragma once

#include <QString>

// Another program in the middle of its work on a SQLite .bws, the way the
// terminals' server holds it:
//  - Writing: it has begun a write; others may read, nobody else may write;
//  - Exclusive: nobody else may read or write.
// The hold ends (the other program commits) when the object goes.
class HeldDatabase
{
public:
    enum class Hold { Writing, Exclusive };

    HeldDatabase(const QString &path, Hold hold);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;

    bool isHeld() const { return m_held; }

private:
    QString m_connection;
    bool m_held = false;
};
