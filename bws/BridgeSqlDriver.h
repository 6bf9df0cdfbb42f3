#pragma once

#include "bridge/BridgeProtocol.h"

#include <QSqlDriver>
#include <QSqlError>
#include <memory>

class BridgeClient;

// Qt SQL's face of bwsbridge: a QSqlDriver whose statements run in the bridge
// process, so that QSqlQuery and QSqlRecord work for the Access .bws as they
// do for SQLite and no caller needs to know the difference.
//
// Each request is answered in one reply: a query brings all its rows at once
// (the bridge's cursor is closed before the reply leaves, so no read lock
// stays on the file), and a batch (QSqlQuery::execBatch) runs a statement for
// many rows in one request.
//
// A bridge that ends or stops answering fails the command under way; the
// next command starts a new bridge and connects again. When that happens
// inside a transaction, its changes are gone with the bridge: every later
// command of the transaction fails until it is rolled back, so that nothing
// runs outside the transaction it belongs to.
class BridgeSqlDriver : public QSqlDriver
{
public:
    struct Target
    {
        bridge::Engine engine = bridge::Engine::Access;
        QString path;
        int busyTimeoutMs = 5000;
    };

    explicit BridgeSqlDriver(const Target &target);
    ~BridgeSqlDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &table) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;

    // The bridge's process id (0 when none runs).
    qint64 processId() const;

    // True for an error the bridge classified as a lock held by another
    // program.
    static bool isBusyError(const QSqlError &error);

    // A reply whose Status is Ok (positioned after it), or the error the
    // request ended with.
    struct Reply
    {
        QByteArray payload;
        QSqlError error;
        bool ok() const { return !error.isValid(); }
    };
    // Runs one request, starting (and connecting) a bridge first when none
    // runs.
    Reply call(const bridge::Writer &request, QSqlError::ErrorType kind) const;

    // How long a reply may take beyond the busy timeout before the bridge
    // counts as hung: BRIX_BRIDGE_REPLY_TIMEOUT_MS, else 15 s.
    static int replyAllowanceMs();

private:
    QSqlError ensureConnected() const;
    QSqlError simpleCall(bridge::Op op, QSqlError::ErrorType kind);

    Target m_target;
    std::unique_ptr<BridgeClient> m_client;
    mutable bool m_connected = false;
    mutable bool m_inTransaction = false;
    mutable bool m_transactionLost = false;
};

// Turns a failure reply (its Status first) into the error Qt SQL carries.
QSqlError bridgeFailure(const QByteArray &payload, QSqlError::ErrorType kind);
