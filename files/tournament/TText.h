#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// Reader of Tarn's number files (.INF, .IND, .bmt): whitespace-separated
// tokens with "*" comments running to the end of their line. Line breaks mean
// nothing, so numbers may be spread over lines in any way.
//
// The whole file is read into memory when the reader is made; the file is not
// held open afterwards. Reading never fails: a token that is not a number
// reads as 0, and so does everything asked for after the end of the data.
class TText
{
public:
    // Reads the whole file. Throws BrixError naming the file when it cannot be
    // opened or read.
    explicit TText(const QString &path);
    // Reads from bytes already in memory; `name` is only used in messages.
    explicit TText(const QByteArray &data, const QString &name = QString());

    // The whole of a number file, as the first constructor reads it. Throws
    // BrixError naming the file when it cannot be opened or read, or is
    // larger than any of Tarn's number files.
    static QByteArray readFile(const QString &path);

    // Reads past separators and comments; stops on the first byte of the next
    // token (or at the end).
    void SkipBlanks();
    // Reads to the end of the current line and past the line breaks after it.
    void SkipComment();
    // The next token (decoded from Windows-1250); empty at the end of the data.
    // A token that begins with a double quote is joined with the tokens after
    // it, one space between each two, up to one that ends with a double quote;
    // the outer characters are then dropped. Quoted texts inside it are
    // joined the same way, down to 64 levels; deeper ones are taken as they
    // stand (only a broken file nests them at all).
    QString ReadToken();
    // The next token as a 32-bit integer: "++" is 2147483647; a token that is
    // not wholly an integer in range, and the end of the data, give 0.
    int32_t ReadNumber();

    // True when the last single-byte read found no more data.
    bool endOfData() const { return m_endOfData; }
    // The file (or the name given) the reader reads from.
    const QString &fileName() const { return m_fileName; }

    // The largest int32, which "++" stands for.
    static constexpr int32_t PlusPlus = 2147483647;
    // Whether `b` separates tokens (tab, LF, CR, the end-of-file mark, blank, "*").
    static bool isSeparator(char b);
    // The integer value of a whole token; false when it is not one or overflows.
    static bool parseInt32(const QByteArray &token, int32_t &value);

private:
    // `depth`: how many quoted texts this token is nested in.
    QByteArray readTokenBytes(int depth = 0);
    static constexpr int MaxQuoteDepth = 64;
    // One byte, or -1 at the end (which sets the end-of-data flag).
    int readByte();
    void stepBack() { --m_pos; }

    QByteArray m_data;
    qsizetype m_pos = 0;
    bool m_endOfData = false;
    QString m_fileName;
};
