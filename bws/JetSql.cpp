/*
 * Judges SQL statements by their text alone, without a database: a statement is cut into a flat
 * token list, and the rules walk that list and append what they find to a shared list of lines.
 * Nothing is parsed into a tree, so the rules rest on position, such as the token after INTO being
 * the table. Which columns are yes/no and which have defaults comes from the schema's own CREATE
 * TABLE texts, read on first use and kept for the process. A statement that starts with the SQLite
 * mark skips the rules.
 */
#include "bws/JetSql.h"

#include "bws/BwsSchema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

// A block comment, so SQL engines skip it. It counts only at the very start of the text, trailing
// space included, since startsWith() and the cut by its size both take it whole.
const QString Mark = QStringLiteral("/* sqlite only */ ");

struct Token
{
    // Words are held in upper case, names with their brackets and in their own case, text literals
    // with their quotes.
    enum Kind { Word, Name, Text, Number, Param, Symbol } kind;
    QString text;
};

// Text literals, bracketed names, numbers, '?', words and symbols; nothing
// else in the statement is kept (white space).
QList<Token> tokens(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the literal: in 'it''s' the pair
                    // is stepped over and the literal ends at the last quote, giving one Text
                    // token.
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\''))
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            out.append({Token::Text, sql.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (c == QLatin1Char('[')) {
            const qsizetype j = sql.indexOf(QLatin1Char(']'), i);
            const qsizetype end = j < 0 ? n : j + 1;
            out.append({Token::Name, sql.mid(i, end - i)});
            i = end;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isDigit() || sql.at(j) == QLatin1Char('.')))
                ++j;
            out.append({Token::Number, sql.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            out.append({Token::Word, sql.mid(i, j - i).toUpper()});
            i = j;
        } else if (c == QLatin1Char('?')) {
            out.append({Token::Param, QStringLiteral("?")});
            ++i;
        } else {
            static const QStringList twoCharacters{QStringLiteral("||"), QStringLiteral("<>"), QStringLiteral("<="),
                                                   QStringLiteral(">="), QStringLiteral("!=")};
            // Tried before the single character, so that [Erased]<>0 gives three tokens, the name,
            // <> and 0; checkYesNo() looks for the operand exactly two tokens from the column.
            const QString two = sql.mid(i, 2);
            if (twoCharacters.contains(two)) {
                out.append({Token::Symbol, two});
                i += 2;
            } else {
                out.append({Token::Symbol, QString(c)});
                ++i;
            }
        }
    }
    return out;
}

// The words of Jet's SQL that brix's statements may use.
const QSet<QString> &jetWords()
{
    static const QSet<QString> words{
        "SELECT", "FROM",  "WHERE",   "AND",     "OR",      "NOT",      "IN",       "IS",      "NULL",     "INSERT",
        "INTO",   "VALUES", "UPDATE", "SET",     "DELETE",  "CREATE",   "TABLE",    "INDEX",   "UNIQUE",   "ON",
        "DROP",   "ALTER", "ADD",     "COLUMN",  "ORDER",   "BY",       "ASC",      "DESC",    "GROUP",    "HAVING",
        "DISTINCT", "AS",  "PRIMARY", "KEY",     "DEFAULT", "TRUE",     "FALSE",    "BETWEEN", "LIKE",     "JOIN",
        "INNER",  "LEFT",  "RIGHT",   "OUTER",   "TOP",     "EXISTS",   "COUNT",    "MAX",     "MIN",      "SUM",
        "AVG",    "CONSTRAINT",
    };
    return words;
}

// Jet's column types (CREATE TABLE); TEXT and CHAR take a length.
const QSet<QString> &jetTypes()
{
    static const QSet<QString> types{"COUNTER", "BYTE", "SHORT", "SMALLINT", "INTEGER", "LONG", "SINGLE", "REAL",
                                     "DOUBLE", "FLOAT", "CURRENCY", "MONEY", "DATETIME", "DATE", "TIME", "YESNO",
                                     "BIT", "LOGICAL", "TEXT", "CHAR", "VARCHAR", "MEMO", "LONGTEXT", "GUID"};
    return types;
}

// Words SQLite takes and Jet does not.
const QSet<QString> &sqliteWords()
{
    static const QSet<QString> words{"LIMIT", "OFFSET", "IF", "REPLACE", "CASE", "WHEN", "THEN", "ELSE", "END",
                                     "COALESCE", "IFNULL", "CAST", "ROWID", "PRAGMA", "AUTOINCREMENT", "CHECK",
                                     "LENGTH", "GLOB", "BEGIN", "EXCLUSIVE", "IMMEDIATE", "TRANSACTION"};
    return words;
}

// The .bws schema read once: its yes/no columns, and the columns with a
// default of each table (those both Settings statements share, less the one
// a database without the play tables does without).
struct SchemaFacts
{
    QSet<QString> yesNo;
    QHash<QString, QSet<QString>> defaulted;
};

const SchemaFacts &schema()
{
    static const SchemaFacts facts = [] {
        SchemaFacts f;
        static const QRegularExpression table(QStringLiteral("^CREATE TABLE \\[([^\\]]+)\\]"));
        // Takes name, type, optional length and the rest up to a comma or parenthesis: [A] TEXT(4)
        // DEFAULT 0 gives A, TEXT, (4) and DEFAULT 0. A table's name followed by a parenthesis is
        // no match, as no type comes after it.
        static const QRegularExpression column(QStringLiteral("\\[([^\\]]+)\\] ([A-Z]+)(\\(\\d+\\))?([^,)]*)"));
        auto read = [&](const QString &statement) {
            const QString name = table.match(statement).captured(1);
            QSet<QString> defaults;
            QRegularExpressionMatchIterator it = column.globalMatch(statement);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                // The set holds bare column names without their table, so a name that is yes/no in
                // one table is treated so in every table.
                if (m.captured(2) == QLatin1String("YESNO"))
                    f.yesNo.insert(m.captured(1));
                if (m.captured(4).contains(QLatin1String("DEFAULT")))
                    defaults.insert(m.captured(1));
            }
            return std::make_pair(name, defaults);
        };
        // The tables brix fills; the terminals' server writes the others
        // (results, bidding, play) and has them as its defaults make them.
        for (int k = BwsClients; k < BwsSettings; ++k) {
            const auto [name, defaults] = read(BwsStatement(k, false));
            if (k != BwsReceivedData && k != BwsIntermediateData && k != BwsBiddingData && k != BwsPlayData)
                f.defaulted.insert(name, defaults);
        }
        // Both forms go through read(), so yes/no columns found in only one of them are known too,
        // while intersect() keeps the defaults common to both.
        auto [name, basic] = read(BwsStatement(BwsSettings, false));
        basic.intersect(read(BwsStatement(BwsSettings, true)).second);
        basic.remove(QStringLiteral("HandRecordValidation"));
        f.defaulted.insert(name, basic);
        return f;
    }();
    return facts;
}

QString bare(const QString &name)
{
    return name.mid(1, name.size() - 2);
}

// Splits tokens [from, to) at the commas outside parentheses.
QList<QList<Token>> commaParts(const QList<Token> &t, qsizetype from, qsizetype to)
{
    QList<QList<Token>> parts(1);
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        const QString &s = t[i].text;
        if (t[i].kind == Token::Symbol && s == QLatin1String("("))
            ++depth;
        else if (t[i].kind == Token::Symbol && s == QLatin1String(")"))
            --depth;
        // In [A] TEXT(5),[B] LONG the comma stands at depth 0 and starts a new part; the
        // parentheses themselves stay in the part, where checkCreateTable() reads the length.
        if (depth == 0 && t[i].kind == Token::Symbol && s == QLatin1String(",")) {
            parts.append(QList<Token>());
            continue;
        }
        parts.last().append(t[i]);
    }
    return parts;
}

// Finds the match of the parenthesis at open by counting depth: in (a,(b),c) the count goes 1, 2,
// 1, 0 and the last one is returned. Without a match it is t.size(), so callers' loops run to the
// end.
qsizetype closingParenthesis(const QList<Token> &t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t[i].kind != Token::Symbol)
            continue;
        if (t[i].text == QLatin1String("("))
            ++depth;
        else if (t[i].text == QLatin1String(")") && --depth == 0)
            return i;
    }
    return t.size();
}

bool isWord(const Token &t, const char *word)
{
    return t.kind == Token::Word && t.text == QLatin1String(word);
}

// Takes each part between the first parenthesis and its match as one column: token 0 is the name,
// token 1 the type. With no parenthesis at all the range is empty and nothing is reported.
void checkCreateTable(const QList<Token> &t, QStringList &out)
{
    qsizetype open = 0;
    while (open < t.size() && !(t[open].kind == Token::Symbol && t[open].text == QLatin1String("(")))
        ++open;
    const qsizetype close = closingParenthesis(t, open);
    for (const QList<Token> &def : commaParts(t, open + 1, close)) {
        if (def.isEmpty() || isWord(def[0], "CONSTRAINT") || isWord(def[0], "PRIMARY"))
            continue;
        if (def.size() < 2 || def[1].kind != Token::Word) {
            out << QStringLiteral("column %1 without a type").arg(def[0].text);
            continue;
        }
        const QString &type = def[1].text;
        if (!jetTypes().contains(type)) {
            out << QStringLiteral("column %1: %2 is no type of Jet").arg(def[0].text, type);
            continue;
        }
        if (type == QLatin1String("TEXT") || type == QLatin1String("CHAR") || type == QLatin1String("VARCHAR")) {
            // [ID] TEXT(5) is five tokens: name, TEXT, parenthesis, 5, parenthesis. A length of
            // 255 passes, 256 is reported.
            const bool sized = def.size() >= 5 && def[2].text == QLatin1String("(") && def[3].kind == Token::Number;
            if (!sized)
                out << QStringLiteral("column %1: %2 without a length").arg(def[0].text, type);
            else if (def[3].text.toInt() < 1 || def[3].text.toInt() > 255)
                out << QStringLiteral("column %1: %2(%3), longer than 255").arg(def[0].text, type, def[3].text);
        }
    }
}

// Steps through the INSERT from left to right: the table after INTO, the column list if there is
// one, then VALUES. Without a column list, each column that has a default counts as left out.
void checkInsert(const QList<Token> &t, bool defaults, QStringList &out)
{
    qsizetype into = 0;
    while (into < t.size() && !isWord(t[into], "INTO"))
        ++into;
    if (into + 1 >= t.size())
        return;
    const QString table = t[into + 1].kind == Token::Name ? bare(t[into + 1].text) : QString();
    QSet<QString> named;
    qsizetype i = into + 2;
    if (i < t.size() && t[i].text == QLatin1String("(")) {
        const qsizetype close = closingParenthesis(t, i);
        for (qsizetype j = i + 1; j < close; ++j)
            if (t[j].kind == Token::Name)
                named.insert(bare(t[j].text));
        i = close + 1;
    }
    if (i < t.size() && isWord(t[i], "VALUES")) {
        int rows = 0;
        for (qsizetype j = i + 1; j < t.size(); ++j) {
            if (t[j].text == QLatin1String("(")) {
                ++rows;
                // Jumps to the end of the row, so parentheses inside a value are not counted as
                // rows: VALUES (?,(1)),(?,2) gives 2.
                j = closingParenthesis(t, j);
            }
        }
        if (rows != 1)
            out << QStringLiteral("INSERT with %1 VALUES rows, Jet takes one").arg(rows);
    }
    const auto defaulted = schema().defaulted.constFind(table);
    if (!defaults || defaulted == schema().defaulted.constEnd())
        return;
    QStringList left;
    for (const QString &c : *defaulted)
        if (!named.contains(c))
            left << c;
    // A QSet has no fixed order; sorted, the same statement gives the same text each time.
    left.sort();
    if (!left.isEmpty())
        out << QStringLiteral("INSERT into [%1] leaves to their defaults: %2").arg(table, left.join(QStringLiteral(", ")));
}

// Comparisons of a yes/no column after WHERE, HAVING or ON: with 0 only.
void checkYesNo(const QList<Token> &t, QStringList &out)
{
    static const QSet<QString> comparisons{"=", "<>", "!=", "<", ">", "<=", ">="};
    // True while inside a condition. SET turns it off because there the same sign assigns: in
    // UPDATE [T] SET [Erased]=? WHERE [Erased]=0 only the second one is a comparison.
    bool condition = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (isWord(t[i], "WHERE") || isWord(t[i], "HAVING") || isWord(t[i], "ON"))
            condition = true;
        else if (isWord(t[i], "SET"))
            condition = false;
        if (!condition || t[i].kind != Token::Name || !schema().yesNo.contains(bare(t[i].text)))
            continue;
        // Jet holds yes as -1 and SQLite usually as 1, so only a comparison with 0 means the same
        // in both: [Erased]<>0 passes, [Erased]=1 is reported.
        if (i + 2 < t.size() && t[i + 1].kind == Token::Symbol && comparisons.contains(t[i + 1].text)
            && t[i + 2].text != QLatin1String("0"))
            out << QStringLiteral("yes/no %1 compared with %2, not with 0").arg(t[i].text, t[i + 2].text);
        // The same with the column on the right, as in 1=[Erased]. A name on the left is let
        // through here, since that compares two columns.
        if (i >= 2 && t[i - 1].kind == Token::Symbol && comparisons.contains(t[i - 1].text)
            && t[i - 2].text != QLatin1String("0") && t[i - 2].kind != Token::Name)
            out << QStringLiteral("yes/no %1 compared with %2, not with 0").arg(t[i].text, t[i - 2].text);
    }
}

// Counts the list from BY to the end of the statement, so ORDER BY is taken to be the last clause.
void checkOrderBy(const QList<Token> &t, QStringList &out)
{
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (!isWord(t[i], "ORDER") || !isWord(t[i + 1], "BY"))
            continue;
        const qsizetype columns = commaParts(t, i + 2, t.size()).size();
        if (columns > 10)
            out << QStringLiteral("ORDER BY %1 columns, Jet takes at most 10").arg(columns);
    }
}

} // namespace

QString SqliteOnly(const QString &sql)
{
    return Mark + sql;
}

bool IsSqliteOnly(const QString &sql)
{
    return sql.startsWith(Mark);
}

QString WithoutSqliteMark(const QString &sql)
{
    return IsSqliteOnly(sql) ? sql.mid(Mark.size()) : sql;
}

// First come the tests on single tokens, then those chosen by the statement's first words, then
// the two that apply to any statement.
QStringList JetViolations(const QString &sql, JetCheck check)
{
    // Sent to SQLite only, which the door makes sure of.
    if (IsSqliteOnly(sql))
        return {};
    const QList<Token> t = tokens(sql);
    QStringList out;
    // Must come before the rules below, which read t[0].
    if (t.isEmpty())
        return {QStringLiteral("an empty statement")};
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Symbol && t[i].text == QLatin1String("||"))
            out << QStringLiteral("|| joins text in SQLite only");
        if (t[i].kind == Token::Symbol && t[i].text == QLatin1String(";"))
            out << QStringLiteral("a ';': one statement at a time");
        // Only bare words are judged from here on: LIMIT inside quotes or brackets is a Text or
        // Name token and passes.
        if (t[i].kind != Token::Word)
            continue;
        const QString &w = t[i].text;
        // Type names count as Jet's words only in a statement that starts with CREATE; DATE in a
        // SELECT is reported as a name without brackets.
        const bool typeInDdl = isWord(t[0], "CREATE") && jetTypes().contains(w);
        if (jetWords().contains(w) || typeInDdl)
            continue;
        if (sqliteWords().contains(w))
            out << QStringLiteral("%1 is SQLite's, not Jet's").arg(w);
        else
            out << QStringLiteral("name not bracketed: %1").arg(w);
    }
    if (isWord(t[0], "SELECT") && !std::any_of(t.cbegin(), t.cend(), [](const Token &k) { return isWord(k, "FROM"); }))
        out << QStringLiteral("a SELECT without FROM");
    if (isWord(t[0], "INSERT"))
        checkInsert(t, check == JetCheck::Everything, out);
    if (t.size() > 1 && isWord(t[0], "CREATE") && isWord(t[1], "TABLE"))
        checkCreateTable(t, out);
    checkYesNo(t, out);
    checkOrderBy(t, out);
    out.removeDuplicates();
    return out;
}
