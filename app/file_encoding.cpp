#include "file_encoding.h"

#include <QStringDecoder>
#include <array>
#include <optional>

namespace file_encoding {

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF", 3);

// Windows-1252 from 0x80 to 0x9F; the rest of its upper half is Latin-1. The five bytes that
// Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) map to the C1 control of that number.
constexpr std::array<char16_t, 32> upperControlRange{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of a character, or -1 when it has none.
int windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

bool isAscii(const QByteArray& bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The UTF-8 text of the bytes, or nothing when they are not valid UTF-8. A byte order mark
// inside the bytes stays a character.
std::optional<QString> strictUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

Encoding detect(const QByteArray& bytes) {
    if (bytes.startsWith(byteOrderMark) && strictUtf8(QByteArrayView(bytes).sliced(3))) {
        return Encoding::Utf8WithBom;
    }
    if (!isAscii(bytes) && strictUtf8(bytes)) {
        return Encoding::Utf8;
    }
    return Encoding::Windows1252;
}

QString name(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf8WithBom:
        return QStringLiteral("UTF-8 with BOM");
    case Encoding::Windows1252:
        break;
    }
    return QStringLiteral("Windows-1252");
}

QString decode(const QByteArray& bytes, Encoding encoding) {
    if (encoding == Encoding::Windows1252) {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            *out++ = (b >= 0x80 && b < 0xA0) ? QChar(upperControlRange[b - 0x80]) : QChar(b);
        }
        return text;
    }
    QByteArrayView body(bytes);
    if (encoding == Encoding::Utf8WithBom && body.startsWith(byteOrderMark)) {
        body = body.sliced(3);
    }
    return strictUtf8(body).value_or(QString::fromUtf8(body));
}

qsizetype firstUnencodable(const QString& text, Encoding encoding) {
    if (encoding != Encoding::Windows1252) {
        return -1; // UTF-8 holds every character a pane can hold
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (windows1252Byte(text.at(i).unicode()) < 0) {
            return i;
        }
    }
    return -1;
}

QByteArray encode(const QString& text, Encoding encoding) {
    if (encoding != Encoding::Windows1252) {
        const QByteArray utf8 = text.toUtf8();
        return encoding == Encoding::Utf8WithBom ? byteOrderMark + utf8 : utf8;
    }
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        const int b = windows1252Byte(c.unicode());
        Q_ASSERT(b >= 0);
        *out++ = static_cast<char>(b);
    }
    return bytes;
}

} // namespace file_encoding
