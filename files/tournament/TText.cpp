#include "files/tournament/TText.h"

#include "base/Numbers.h"

#include "base/BrixError.h"
#include "base/Win1250.h"

#include <QFile>
#include <limits>

namespace {
// Larger files than this are not Tarn's number files; refusing them keeps a
// wrongly chosen file from taking all memory.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
} // namespace

QByteArray TText::readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        brixFail(QStringLiteral("%1: nie można otworzyć pliku (%2)").arg(path, f.errorString()));
    if (f.size() > MaxFileSize)
        brixFail(QStringLiteral("%1: plik jest za duży (%2 bajtów)").arg(path).arg(f.size()));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        brixFail(QStringLiteral("%1: błąd odczytu (%2)").arg(path, f.errorString()));
    return data;
}

TText::TText(const QString &path)
    : m_data(readFile(path)), m_fileName(path)
{
}

TText::TText(const QByteArray &data, const QString &name)
    : m_data(data), m_fileName(name)
{
}

bool TText::isSeparator(char b)
{
    return b == 9 || b == 10 || b == 13 || b == 26 || b == 32 || b == '*';
}

int TText::readByte()
{
    if (m_pos >= m_data.size()) {
        m_endOfData = true;
        return -1;
    }
    m_endOfData = false;
    return static_cast<unsigned char>(m_data.at(m_pos++));
}

void TText::SkipComment()
{
    int b = readByte();
    while (b >= 0 && b != 10 && b != 13)
        b = readByte();
    while (b == 10 || b == 13)
        b = readByte();
    if (b >= 0)
        stepBack();
}

void TText::SkipBlanks()
{
    int b = readByte();
    while (b >= 0 && isSeparator(char(b))) {
        if (b == '*')
            SkipComment();
        b = readByte();
    }
    if (b >= 0)
        stepBack();
}

QByteArray TText::readTokenBytes(int depth)
{
    SkipBlanks();
    QByteArray token;
    int b = readByte();
    if (b < 0)
        return token;
    while (b >= 0 && !isSeparator(char(b))) {
        token.append(char(b));
        b = readByte();
    }
    if (b >= 0)
        stepBack(); // a "*" here starts a comment for the next call
    // Each quoted token read inside a quoted text is itself one level deeper;
    // unclosed quotes can nest as deep as the file has tokens, so past
    // MaxQuoteDepth a token is taken as it stands, or a file full of them
    // would exhaust the stack.
    if (token.startsWith('"') && depth < MaxQuoteDepth) {
        // A closing quote that never comes ends at the end of the data.
        while (!token.endsWith('"') && m_pos < m_data.size()) {
            const QByteArray next = readTokenBytes(depth + 1);
            token.append(' ');
            token.append(next);
        }
        token = token.size() >= 2 ? token.mid(1, token.size() - 2) : QByteArray();
    }
    return token;
}

QString TText::ReadToken()
{
    return fromWin1250(readTokenBytes());
}

bool TText::parseInt32(const QByteArray &token, int32_t &value)
{
    const std::optional<int32_t> v = ToInt32(token, NumberRule::Token);
    if (v)
        value = *v;
    return v.has_value();
}

int32_t TText::ReadNumber()
{
    const QByteArray token = readTokenBytes();
    if (token == "++")
        return PlusPlus;
    int32_t v = 0;
    return parseInt32(token, v) ? v : 0;
}
