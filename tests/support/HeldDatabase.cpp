#include "tests/support/HeldDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>

namespace {
std::atomic<int> connections{0};
}

HeldDatabase::HeldDatabase(const QString &path, Hold hold)
    : m_connection(QStringLiteral("held-%1").arg(++connections))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        return;
    QSqlQuery q(db);
    if (hold == Hold::Exclusive)
        m_held = q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    else
        m_held = q.exec(QStringLiteral("BEGIN IMMEDIATE"))
            && q.exec(QStringLiteral("INSERT INTO [Clients] ([Computer]) VALUES ('terminal server')"));
}

HeldDatabase::~HeldDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen()) {
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
}
