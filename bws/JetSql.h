#pragma once

#include <QString>
#include <QStringList>

// What the club's .bws speaks: Jet 4.0's SQL through the Access ODBC driver.
// No test here can open an Access file, so a statement that only SQLite
// takes would pass every test and fail in the club. Every statement passes
// BwsDatabase, which can log it (BRIX_SQL_LOG); JetViolations holds each
// logged statement against the rules below, and the suite and the demo are
// checked that way.
//
// A statement written for SQLite alone (a PRAGMA, an index, the schema's
// SQLite form) is marked with SqliteOnly(); the door then refuses to send it
// to any other engine, and the check lets SQLite's words pass in it.

// The statement marked as meant for SQLite only.
QString SqliteOnly(const QString &sql);
// Whether it carries the mark, and the statement without it.
bool IsSqliteOnly(const QString &sql);
QString WithoutSqliteMark(const QString &sql);

// The rules of Jet a statement breaks, one short English line each; empty
// when it keeps them all:
//  - every table and column name is bracketed: [Name];
//  - none of LIMIT, IF [NOT] EXISTS, OR REPLACE, CASE, ||, COALESCE, CAST,
//    rowid, PRAGMA, AUTOINCREMENT, CHECK (unless marked SQLite-only);
//  - a SELECT has a FROM;
//  - an INSERT has one VALUES row, and names every column of a .bws table
//    brix fills that has a default (no row of brix depends on the engine's
//    defaults; the tables the terminals' server writes are its own);
//  - a yes/no column is compared with 0 only;
//  - CREATE TABLE uses Jet's types, with TEXT(n), n at most 255;
//  - at most 10 ORDER BY columns.
// Rows a test writes stand for another program's (the terminals' server, an
// older brix), which may leave columns to their defaults: WithoutDefaults
// holds such a statement against every rule but that one.
enum class JetCheck { Everything, WithoutDefaults };
QStringList JetViolations(const QString &sql, JetCheck check = JetCheck::Everything);
