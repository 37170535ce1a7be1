// Text between Qt and the workbench, which holds it in UTF-8.
#pragma once

#include <QString>
#include <QStringView>
#include <algorithm>
#include <string>
#include <string_view>

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Straight into the string, a piece at a time: a long text (a pane's, read for a run or for
// the clipboard) is not held twice in UTF-8, as a QByteArray and its copy, beside its UTF-16.
// No piece ends between the two halves of a surrogate pair, so that each piece converts as it
// does within the whole text.
inline std::string toUtf8(const QString& whole) {
    const QStringView text(whole);
    constexpr qsizetype piece = qsizetype{1} << 16;
    std::size_t size = 0; // the exact size, but for lone surrogates
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            size += 4;
            ++i;
        } else {
            size += 3;
        }
    }
    std::string out;
    out.reserve(size);
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + piece);
        if (end < text.size() && text[end - 1].isHighSurrogate() && text[end].isLowSurrogate()) {
            ++end;
        }
        const QByteArray bytes = text.sliced(at, end - at).toUtf8();
        out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        at = end;
    }
    return out;
}
