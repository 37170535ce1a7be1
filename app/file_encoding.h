// The encodings a data block source comes in, and the conversions between its bytes and the
// text shown in a pane.
//
// STEP 7 writes its sources in Windows-1252; newer tools write UTF-8, some with a byte order
// mark. A file is saved in the encoding it was read in, so that an unedited line comes back
// byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

namespace file_encoding {

enum class Encoding {
    Utf8,        // UTF-8 holding at least one character beyond ASCII, no byte order mark
    Utf8WithBom, // UTF-8 after the byte order mark EF BB BF
    Windows1252, // everything else, ASCII included: STEP 7's own encoding
};

// The encoding of a file's bytes: UTF-8 when it starts with a byte order mark and the rest is
// valid UTF-8, or when it is valid UTF-8 beyond ASCII; otherwise Windows-1252, which can read
// any byte.
Encoding detect(const QByteArray& bytes);

// The encoding's name as the window shows it, e.g. "Windows-1252".
QString name(Encoding encoding);

// The text of the bytes, without the byte order mark. Windows-1252 maps each of its five
// unassigned bytes to the control character of the same number, as Windows does, so every
// byte comes back when the text is encoded again.
QString decode(const QByteArray& bytes, Encoding encoding);

// The index of the first character of `text` that the encoding cannot hold, or -1.
qsizetype firstUnencodable(const QString& text, Encoding encoding);

// The bytes of `text`, with the byte order mark for Utf8WithBom. Every character must be one
// the encoding can hold (see firstUnencodable).
QByteArray encode(const QString& text, Encoding encoding);

} // namespace file_encoding
