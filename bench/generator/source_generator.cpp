/*
 * Writes synthetic PLC source text from a seed: data blocks, function blocks, user-defined types
 * and comments. Generator takes its choices from one Random sequence and collects text in Lines,
 * whose count lets run() fit blocks into the lines that remain and hit the requested number
 * exactly; runExport() goes by blocks and members instead. A member puts declarations and
 * assignments into the two halves of a Sections, which writeGlobalBlock() joins around BEGIN.
 * Figures for the returned Source are gathered on the way. The builders share scratch_, usedNames_
 * and tiaBlock_, so the order of their calls matters.
 */
#include "source_generator.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace sourcegen {
namespace {

using namespace std::string_view_literals;

// splitmix64: small, fast and the same on every platform, which the standard library's
// distributions are not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // The state advances by a fixed odd step and the result is mixed from a copy, so the sequence
    // depends on the seed and the number of earlier calls alone.
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from lo to hi, both included.
    std::size_t between(std::size_t lo, std::size_t hi) {
        // Needs lo <= hi, and a range whose size does not wrap to 0, since the remainder is taken
        // by hi - lo + 1. For 1 to 12 the remainder is 0 to 11, and adding lo gives 1 to 12.
        return lo + static_cast<std::size_t>(next() % (hi - lo + 1));
    }
    // One draw is used whatever p is; 0 is never true, and 100 or more is true each time.
    bool percent(unsigned p) { return next() % 100 < p; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[next() % N];
    }

  private:
    std::uint64_t state_;
};

// Lines with their count, so that a block can be planned to an exact number of lines.
class Lines {
  public:
    explicit Lines(std::string_view eol) : eol_(eol) {}
    // The line must not hold a line end itself: the count rises by one per call, and the planning
    // of blocks relies on it.
    void add(std::string_view line) {
        text_ += line;
        text_ += eol_;
        ++count_;
    }
    // Both parts are expected to use the same line end; the text is taken over as it stands and
    // its lines are counted in.
    void add(const Lines& other) {
        text_ += other.text_;
        count_ += other.count_;
    }
    std::size_t count() const { return count_; }
    // For reserving, measuring and moving out. Text appended through this reference would not be
    // counted.
    std::string& text() { return text_; }
    std::string_view eol() const { return eol_; }

  private:
    std::string_view eol_;
    std::string text_;
    std::size_t count_ = 0;
};

// The order is the index into kTiaTypeNames, so a new type needs its name at the same place there,
// and a case in typeName() and appendValue().
enum class Type {
    Bool,
    Byte,
    Word,
    Dword,
    Int,
    Dint,
    Real,
    S5Time,
    Time,
    Date,
    TimeOfDay,
    Char,
    DateAndTime,
    String,
};
// What random_.pick() draws from for scalar members, each type equally likely. A type left out
// here would not turn up among them.
constexpr std::array kAllTypes{Type::Bool,        Type::Byte,  Type::Word,      Type::Dword,
                               Type::Int,         Type::Dint,  Type::Real,      Type::S5Time,
                               Type::Time,        Type::Date,  Type::TimeOfDay, Type::Char,
                               Type::DateAndTime, Type::String};
// The types as TIA Portal writes them, in the order of Type.
constexpr std::array kTiaTypeNames{
    "Bool"sv,   "Byte"sv, "Word"sv, "DWord"sv,       "Int"sv,  "DInt"sv,          "Real"sv,
    "S5Time"sv, "Time"sv, "Date"sv, "Time_Of_Day"sv, "Char"sv, "Date_And_Time"sv, "String"sv};
// Catches a missing name but not a swapped one; the order has to be kept by hand.
static_assert(kTiaTypeNames.size() == kAllTypes.size());

// The element types drawn by array() and exportArray().
constexpr std::array kArrayElementTypes{Type::Char, Type::Int,  Type::Byte,
                                        Type::Bool, Type::Real, Type::Word};

// The count matters to memberNouns(), which walks this list in steps of 7 and needs a size that 7
// does not divide. With 28 nouns the walk would be back at its start after four steps, and a
// structure of five members would name one twice.
constexpr std::array kNouns{"Speed"sv,    "Level"sv,    "Pressure"sv, "Temp"sv,    "Count"sv,
                            "Setpoint"sv, "Limit"sv,    "Delay"sv,    "Mode"sv,    "State"sv,
                            "Flow"sv,     "Position"sv, "Torque"sv,   "Current"sv, "Voltage"sv,
                            "Alarm"sv,    "Recipe"sv,   "Batch"sv,    "Valve"sv,   "Pump"sv,
                            "Motor"sv,    "Heater"sv,   "Fan"sv,      "Door"sv,    "Belt"sv};

// Comments as plants write them: German and English, Windows-1252 and UTF-8, some long,
// some mentioning S7 syntax. A literal is split where a hex escape would swallow a letter.
constexpr std::array kComments{
    "Drehzahl Sollwert in U/min"sv,
    "F\xF6rderband Geschwindigkeit"sv,
    "Temperatur in \xB0"
    "C"sv,
    "Druck\xFC"
    "berwachung Pumpe 2"sv,
    "F\xC3\xBCllstand Tank 3 in %"sv,
    "Gr\xC3\xB6\xC3\x9F"
    "e der Charge"sv,
    "valve opening time in ms"sv,
    "Kosten je Charge in \x80"sv,
    "0 := off, 1 := manual, 2 := auto (see BEGIN of the sequence)"sv,
    "Setpoint for the heating zone; changed by the HMI recipe screen and written back by the "
    "batch controller after every cycle, see the plant documentation, chapter 4.2, and the "
    "commissioning notes of 2019"sv,
    "don't change: used by \"FC_Alarm\""sv,
    "\xE6\xB8\xA9\xE5\xBA\xA6 sensor"sv,
    "spare"sv,
};

// Literals with their quotes. Several hold what means something outside a string: a semicolon,
// BEGIN, an assignment sign, a comment opener, and the $ escapes for a quote and for $ itself.
constexpr std::array kStrings{
    "'test string'"sv,
    "'F\xF6rderband 3'"sv,
    "'Gr\xC3\xB6\xC3\x9F"
    "e'"sv,
    "'It$'s done'"sv,
    "'a;b;c'"sv,
    "'100$$ ok'"sv,
    "''"sv,
    "'Line 4 := BEGIN'"sv,
    "'Pumpe (* aus *)'"sv,
};

// Comments that fit between two tokens, some holding what would end a statement or a block.
constexpr std::array kInlineComments{"(*c*)"sv,           "(**)"sv,
                                     "(* x := 1; *)"sv,   "(* END_DATA_BLOCK *)"sv,
                                     "(* 'it''s' ; *)"sv, "(*\xE4*)"sv};

// Keywords whose first letters make member names that the keyword table must tell apart.
constexpr std::array kKeywordLike{"BEGIN"sv,
                                  "END_STRUCT"sv,
                                  "STRUCT"sv,
                                  "END_DATA_BLOCK"sv,
                                  "DATA_BLOCK"sv,
                                  "TIME_OF_DAY"sv,
                                  "DATE_AND_TIME"sv,
                                  "S5TIME"sv,
                                  "STRING"sv,
                                  "ARRAY"sv,
                                  "END_VAR"sv,
                                  "VAR_TEMP"sv,
                                  "TRUE"sv,
                                  "FALSE"sv,
                                  "DINT"sv,
                                  "TITLE"sv,
                                  "VERSION"sv,
                                  "NON_RETAIN"sv,
                                  "END_FUNCTION_BLOCK"sv,
                                  "DWORD"sv};

// One character each between the quotes, apart from the escaped quote, which takes two bytes in
// the source.
constexpr std::array kChars{"'Y'"sv, "'a'"sv, "'$''"sv, "' '"sv, "'\xE4'"sv, "'7'"sv};

// Upper-case digits without leading zeros. The digits come out lowest first and are then copied
// backwards: 0x1F fills the buffer with F, 1 and appends 1F. The do loop makes 0 come out as one
// digit, and 16 places are enough for 64 bits.
void appendHex(std::string& out, std::uint64_t value) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    char buffer[16];
    std::size_t n = 0;
    do {
        buffer[n++] = digits[value & 15];
        value >>= 4;
    } while (value != 0);
    while (n > 0) {
        out += buffer[--n];
    }
}

void appendNumber(std::string& out, std::size_t value) {
    out += std::to_string(value);
}

// Zero-padded to three digits, as milliseconds are written.
void appendMillis(std::string& out, std::size_t value) {
    // The value must be at most 999, or the first character is no digit. 45 gives 045.
    out += static_cast<char>('0' + value / 100);
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Good for one text: run() and runExport() move the text out and leave the counters as they are,
// so each source needs a new Generator.
class Generator {
  public:
    // shaped_ takes in just the four shapes that change the layout or the names, and sends
    // declarations and assignments through the token-by-token writers. The near-plain lines, the
    // unfit values and the TIA sections work in either layout and are asked for through shapes_.
    explicit Generator(const Options& options)
        : random_(options.seed), eol_(options.crlf ? "\r\n" : "\n"), target_(options.lines),
          out_(eol_), shapes_(options),
          shaped_(options.shiftTokens || options.commentsBetweenTokens || options.quotedNames ||
                  options.namesOfEveryLength) {}

    // An export: `blocks` global blocks of `members` members each.
    Source runExport(std::size_t blocks, std::size_t members) {
        // An estimate of 72 bytes per member that saves regrowing the string; it limits nothing. 2
        // blocks of 100 members reserve 14400 bytes.
        out_.text().reserve(blocks * members * 72);
        for (std::size_t i = 0; i < blocks; ++i) {
            exportBlock(members);
        }
        return Source{std::move(out_.text()), dataBlocks_, valuesExpected_, largestDataBlock_,
                      largestDeclarationPart_};
    }

    Source run() {
        out_.text().reserve(target_ * 40);
        // Each builder writes at least one line and no more than `remaining`. That keeps the
        // unsigned subtraction below from wrapping and makes the count land on the target. A
        // target of 0 gives an empty text.
        while (out_.count() < target_) {
            const std::size_t remaining = target_ - out_.count();
            // Too little is left for a block, so plain lines finish the text. With 300 lines
            // wanted and 285 written, 15 of them follow.
            if (remaining < kMinBlock) {
                filler(remaining);
                break;
            }
            // Out of 100 draws about 70 give a global block, 10 a typed block, 8 a function block,
            // 7 a UDT and 5 a comment section.
            const auto r = random_.between(0, 99);
            if (r < 70) {
                globalBlock(remaining);
            } else if (r < 80) {
                typedBlock(remaining);
            } else if (r < 88) {
                functionBlock(remaining);
            } else if (r < 95) {
                udt(remaining);
            } else {
                commentSection(remaining);
            }
        }
        return Source{std::move(out_.text()), dataBlocks_, valuesExpected_, largestDataBlock_,
                      largestDeclarationPart_};
    }

  private:
    // Smallest budget with which every kind of block fits.
    static constexpr std::size_t kMinBlock = 20;

    // Lines outside any block to reach the exact count.
    void filler(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            out_.add(i % 2 == 0 ? "" : "// ------------------------------------------------");
        }
    }

    // Without the name shapes the name is noun and index, such as Speed_3. It is unique because
    // callers give each member of a block its own index; usedNames_ is not consulted and no random
    // number is drawn.
    std::string name(std::string_view noun, std::size_t index) {
        if (shapes_.namesOfEveryLength || shapes_.quotedNames) {
            return shapedName(noun, index);
        }
        std::string result(noun);
        result += '_';
        appendNumber(result, index);
        return result;
    }

    // A name no other member of the block has, in any letter case, as the shapes say.
    std::string shapedName(std::string_view noun, std::size_t index) {
        for (;;) {
            std::string result;
            if (shapes_.namesOfEveryLength) {
                // The counter moves on with each try, so lengths run 1, 2 and so on to 40 and then
                // start again. A short name that is already taken is followed by a try with the
                // next length, which keeps the loop from sticking at the few one-letter names.
                result = nameOfLength(1 + nameLength_++ % 40);
            } else {
                result.assign(noun);
                result += '_';
                appendNumber(result, index);
            }
            // The draw happens only when quoted names are asked for, so other shapes do not spend
            // a random number here.
            bool quoted = shapes_.quotedNames && random_.percent(40);
            if (quoted && random_.percent(15)) {
                result.assign(random_.pick(kKeywordLike)); // only in quotes a member's name
            } else if (quoted && result.size() > 2 && random_.percent(25)) {
                // Needs more than two bytes so that the blank is neither first nor last: with
                // three bytes it replaces the middle one.
                result[result.size() / 2] = ' ';
            }
            std::string folded;
            // Folds ASCII letters only; other bytes stay as they are. The quotes are not part of
            // the folded name, so Speed_1 with and without quotes counts as the same name.
            for (const char c : result) {
                folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            // insert() tells whether the name is new to this block. If it is not, the whole choice
            // is drawn again.
            if (usedNames_.insert(folded).second) {
                return quoted ? "\"" + result + "\"" : result;
            }
        }
    }

    // A name of `length` bytes that is no keyword: it ends in a digit from two bytes on.
    std::string nameOfLength(std::size_t length) {
        std::string result;
        // Starts the name with the letters of a keyword, at most length - 1 bytes so that the
        // final digit still fits. For 6 bytes STRUCT is cut to STRUC and may become STRUC7; for 7
        // bytes it can be STRUCT7. Where the keyword is shorter, the loop below fills the rest.
        if (length >= 3 && random_.percent(30)) {
            result = random_.pick(kKeywordLike).substr(0, length - 1);
            for (char& c : result) {
                // The draw comes before the test for a letter, so each byte of the prefix uses one
                // random number, an underscore or digit too.
                if (random_.percent(20) && c >= 'A' && c <= 'Z') {
                    c = static_cast<char>(c - 'A' + 'a');
                }
            }
        }
        constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // The underscore is listed twice and so comes up twice as often as any other character.
        constexpr std::string_view inside =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789__";
        // Stops one byte short of the length, which is left for the digit at the end.
        while (result.size() + 1 < length) {
            const auto r = random_.between(0, 99);
            // This letter takes two bytes and must leave room for the last digit. With 3 of 5
            // bytes written 3 + 2 is not below 5, so the single-byte letter is taken instead.
            if (r < 5 && result.size() + 2 < length) {
                result += "\xC3\xA4"; // UTF-8
            } else if (r < 10) {
                result += '\xE4'; // Windows-1252
            } else if (result.empty()) {
                // The first byte is a letter or an underscore, never a digit, as a name outside
                // quotes may not start with one. The underscore is kept to names of three bytes or
                // more.
                result += r < 15 && length > 2 ? '_' : letters[random_.next() % letters.size()];
            } else {
                result += inside[random_.next() % inside.size()];
            }
        }
        // A name of one byte has no room for a closing digit and has to be a letter.
        if (length == 1) {
            result += letters[random_.next() % letters.size()];
        } else {
            result += static_cast<char>('0' + random_.between(0, 9));
        }
        return result;
    }

    // The indentation of a shaped line: 0 to 16 blanks in turn.
    void indent(std::string& line, std::string_view usual) {
        // Either way what the line held before is dropped, so this call begins a line; appending
        // first and indenting later would lose text.
        if (!shapes_.shiftTokens) {
            line.assign(usual);
            return;
        }
        line.clear();
        blanks(line, indentation_++ % 17);
    }

    // Each blank is a tab in about 8 of 100 cases, so a gap's byte count is known but not its
    // width on screen.
    void blanks(std::string& line, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            line += random_.percent(8) ? '\t' : ' ';
        }
    }

    // What stands between two tokens of a shaped line: the `usual` blanks of the common
    // layout, or with shifted tokens 0 to 9, and at times a comment. Returns whether a
    // comment went in.
    bool gap(std::string& line, std::size_t usual) {
        blanks(line, shapes_.shiftTokens ? random_.between(0, 9) : usual);
        // The usual blanks are repeated after the comment. A gap of 1 without shifting becomes a
        // blank, the comment and a blank; a gap of 0 has the comment touching both tokens.
        if (shapes_.commentsBetweenTokens && random_.percent(20)) {
            line += random_.pick(kInlineComments);
            blanks(line, shapes_.shiftTokens ? random_.between(0, 3) : usual);
            return true;
        }
        return false;
    }

    // The target with gaps around its "[", "]", "," and ".", outside quotes.
    void shapedTarget(std::string& line, std::string_view target) {
        // Follows the quotes byte by byte, so that dots, brackets and blanks in a quoted name are
        // copied untouched. Blanks outside quotes are dropped and gap() puts them back: in A_1[2,
        // 1] the one after the comma goes, and the gap of 1 that follows a comma restores it.
        bool quoted = false;
        for (const char c : target) {
            quoted = c == '"' ? !quoted : quoted;
            const bool punctuation = !quoted && (c == '[' || c == ']' || c == ',' || c == '.');
            if (punctuation) {
                gap(line, 0);
            }
            if (c != ' ' || quoted) {
                line += c;
            }
            if (punctuation) {
                gap(line, c == ',' ? 1 : 0);
            }
        }
    }

    std::string_view typeName(Type type) {
        // Depends on the block being written, so tiaBlock_ has to be set before the first
        // declaration of a block and cleared after it.
        if (tiaBlock_) {
            return kTiaTypeNames[static_cast<std::size_t>(type)];
        }
        switch (type) {
        case Type::Bool:
            return "BOOL";
        case Type::Byte:
            return "BYTE";
        case Type::Word:
            return "WORD";
        case Type::Dword:
            return "DWORD";
        case Type::Int:
            return "INT";
        case Type::Dint:
            return "DINT";
        case Type::Real:
            return "REAL";
        case Type::S5Time:
            return "S5TIME";
        case Type::Time:
            return "TIME";
        case Type::Date:
            return "DATE";
        case Type::TimeOfDay:
            return "TIME_OF_DAY";
        case Type::Char:
            return "CHAR";
        case Type::DateAndTime:
            return "DATE_AND_TIME";
        case Type::String:
            return "STRING";
        }
        // Follows the switch for the sake of a return on every path; each enumerator has returned
        // before this.
        return "INT";
    }

    // A value of the type in the form the assignment section writes it.
    void appendValue(std::string& out, Type type) {
        // Drawn without regard to the type, so a literal may suit it by chance: 'x' is too much
        // for an INT but fits a CHAR. The member is counted in valuesExpected_ either way.
        if (shapes_.valuesTheTypesCannotHold && random_.percent(8)) {
            static constexpr std::array kUnfit{"70000"sv,       "-40000"sv, "B#16#1FF"sv,
                                               "W#16#1_0000"sv, "T#25D"sv,  "1.0e+039"sv,
                                               "'x'"sv,         "LIMIT"sv,  "D#2200-1-1"sv};
            out += random_.pick(kUnfit);
            return;
        }
        switch (type) {
        case Type::Bool:
            out += random_.percent(50) ? "TRUE" : "FALSE";
            return;
        case Type::Byte:
            out += "B#16#";
            appendHex(out, random_.between(0, 0xFF));
            return;
        case Type::Word:
            out += "W#16#";
            appendHex(out, random_.between(0, 0xFFFF));
            return;
        case Type::Dword:
            out += "DW#16#";
            appendHex(out, random_.between(0, 0xFFFFFFFF));
            return;
        case Type::Int:
            // The sign is drawn apart from the number, so values run from -32767 to 32767. The
            // lowest INT, -32768, does not occur, while -0 can.
            if (random_.percent(20)) {
                out += '-';
            }
            appendNumber(out, random_.between(0, 32767));
            return;
        case Type::Dint:
            out += "L#";
            if (random_.percent(20)) {
                out += '-';
            }
            appendNumber(out, random_.between(0, 2147483647));
            return;
        case Type::Real: {
            if (random_.percent(20)) {
                out += '-';
            }
            // The fraction starts at 100000 so that it has six digits without padding, and the
            // exponent is padded to three by appendMillis(). A result is -3.141593e+002.
            appendNumber(out, random_.between(1, 9));
            out += '.';
            appendNumber(out, random_.between(100000, 999999));
            out += random_.percent(70) ? "e+" : "e-";
            appendMillis(out, random_.between(0, 6));
            return;
        }
        case Type::S5Time:
            out += "S5T#";
            // Two forms: seconds with milliseconds in steps of 10, the finest step of S5TIME, or
            // minutes with seconds. The longest is 99M59S, 5999 seconds, below the type's limit of
            // 9990.
            if (random_.percent(50)) {
                appendNumber(out, random_.between(0, 99));
                out += 'S';
                appendNumber(out, random_.between(0, 99) * 10);
                out += "MS";
            } else {
                appendNumber(out, random_.between(1, 99));
                out += 'M';
                appendNumber(out, random_.between(0, 59));
                out += 'S';
            }
            return;
        case Type::Time:
            out += "T#";
            if (random_.percent(60)) {
                appendNumber(out, random_.between(0, 59));
                out += 'S';
                appendNumber(out, random_.between(0, 999));
                out += "MS";
            } else {
                appendNumber(out, random_.between(1, 24));
                out += 'D';
                appendNumber(out, random_.between(0, 23));
                out += 'H';
                appendNumber(out, random_.between(0, 59));
                out += 'M';
            }
            return;
        case Type::Date:
            out += "D#";
            appendDate(out, random_.between(1990, 2089));
            return;
        case Type::TimeOfDay:
            out += "TOD#";
            appendTimeOfDay(out);
            return;
        case Type::Char:
            out += random_.pick(kChars);
            return;
        case Type::DateAndTime:
            out += "DT#";
            // Years have two digits in this form, unlike the four of a DATE. The result looks like
            // DT#97-3-14-12:23:34.450.
            appendDate(out, random_.between(90, 99));
            out += '-';
            appendTimeOfDay(out);
            return;
        case Type::String:
            out += random_.pick(kStrings);
            return;
        }
    }

    // "2005-2-5": the given year, a random month and day.
    void appendDate(std::string& out, std::size_t year) {
        // The day stops at 28, which every month has, so no draw can make an impossible date.
        // Month and day are not padded.
        appendNumber(out, year);
        out += '-';
        appendNumber(out, random_.between(1, 12));
        out += '-';
        appendNumber(out, random_.between(1, 28));
    }

    // "12:23:34.450"
    void appendTimeOfDay(std::string& out) {
        // Hours, minutes and seconds are written without padding and only the milliseconds with
        // it, so 7:5:9.045 is a possible result.
        appendNumber(out, random_.between(0, 23));
        out += ':';
        appendNumber(out, random_.between(0, 59));
        out += ':';
        appendNumber(out, random_.between(0, 59));
        out += '.';
        appendMillis(out, random_.between(0, 999));
    }

    // The tab and line comment that follow a declaration's ";".
    void appendComment(std::string& line) {
        // The tab is written even when no comment follows, so about 15 of 100 declarations end in
        // a bare tab.
        line += '\t';
        if (random_.percent(85)) {
            line += "//";
            line += random_.pick(kComments);
        }
    }

    // "   Name : TYPE ;\t//comment", or with an initial value "   Name : TYPE  := 5;\t...".
    // Returns whether it can take a value: no comment stands inside it.
    bool declaration(Lines& lines, std::string_view indentation, std::string_view memberName,
                     Type type, bool withInitialValue) {
        // The shaped writer chooses its own indentation, so the one passed in counts only for the
        // common layout.
        if (shaped_) {
            return shapedDeclaration(lines, memberName, type, withInitialValue);
        }
        // The line is built in the shared scratch_, so memberName must not be a view into it:
        // assign() would overwrite the name before it is copied.
        std::string& line = scratch_;
        line.assign(indentation);
        line += memberName;
        line += " : ";
        line += typeName(type);
        // A string's length comes before any initial value, giving STRING  [16 ] and then the
        // value. The other types get two blanks before the assignment sign, or a single one before
        // the semicolon.
        if (type == Type::String) {
            line += "  [";
            appendNumber(line, random_.pick(std::array<std::size_t, 5>{8, 16, 24, 64, 254}));
            line += " ]";
            if (withInitialValue) {
                line += " := ";
                appendValue(line, type);
            }
        } else if (withInitialValue) {
            line += "  := ";
            appendValue(line, type);
        } else {
            line += ' ';
        }
        line += ';';
        appendComment(line);
        lines.add(line);
        return true;
    }

    // A declaration written token by token, as the shapes say.
    bool shapedDeclaration(Lines& lines, std::string_view memberName, Type type,
                           bool withInitialValue) {
        std::string& line = scratch_;
        indent(line, "   ");
        line += memberName;
        bool commentInside = gap(line, 1);
        line += ':';
        // gap() has to stand on the left of the or. The other way round, once a comment had gone
        // in, gap() would no longer be called, and the blanks between the later tokens would be
        // lost.
        commentInside = gap(line, 1) || commentInside;
        line += typeName(type);
        if (type == Type::String) {
            commentInside = gap(line, 1) || commentInside;
            line += '[';
            commentInside = gap(line, 0) || commentInside;
            appendNumber(line, random_.pick(std::array<std::size_t, 5>{8, 16, 24, 64, 254}));
            commentInside = gap(line, 0) || commentInside;
            line += ']';
        }
        if (withInitialValue) {
            commentInside = gap(line, 1) || commentInside;
            line += ":=";
            commentInside = gap(line, 1) || commentInside;
            appendValue(line, type);
        }
        // Without a value the usual layout has a blank before the semicolon, with one it has none.
        commentInside = gap(line, withInitialValue ? 0 : 1) || commentInside;
        line += ';';
        // This comment stands after the semicolon, so it is outside the declaration and does not
        // change the result.
        if (shapes_.commentsBetweenTokens && random_.percent(20)) {
            line += random_.pick(kInlineComments);
        }
        appendComment(line);
        lines.add(line);
        return !commentInside;
    }

    // "   Target := value; ".
    void assignment(Lines& lines, std::string_view target, Type type) {
        // gap()'s answer is not used here: whether a value is expected depends on the declaration
        // alone, and comments inside an assignment do not alter the count.
        if (shaped_) {
            std::string& line = scratch_;
            indent(line, "   ");
            shapedTarget(line, target);
            gap(line, 1);
            line += ":=";
            gap(line, 1);
            appendValue(line, type);
            gap(line, 0);
            line += "; ";
            lines.add(line);
            return;
        }
        std::string& line = scratch_;
        line.assign("   ");
        line += target;
        line += " := ";
        appendValue(line, type);
        line += "; ";
        lines.add(line);
    }

    // Kept apart because one member adds lines to both halves while, in the text, all declarations
    // come before BEGIN and the assignments after it. Both need the line end passed in.
    struct Sections {
        Lines declarations;
        Lines assignments;
    };

    // Distinct nouns for the members of a structure or UDT.
    std::array<std::string_view, 6> memberNouns(std::size_t count) {
        // Room for six, so count must not exceed 6.
        std::array<std::string_view, 6> nouns{};
        const std::size_t start = random_.between(0, kNouns.size() - 1);
        for (std::size_t i = 0; i < count; ++i) {
            // Steps of 7 through 25 nouns meet none twice within six, as 7 and 25 share no factor.
            // From 20 the indexes are 20, 2, 9, 16, 23 and 5.
            nouns[i] = kNouns[(start + i * 7) % kNouns.size()];
        }
        return nouns;
    }

    // One top-level member of a global data block with its assignments, in at most
    // `allowance` lines (at least one). Returns the lines used.
    std::size_t member(Sections& s, std::size_t allowance, std::size_t index) {
        const auto noun = random_.pick(kNouns);
        const std::string memberName = name(noun, index);
        const auto r = random_.between(0, 99);
        const std::size_t before = s.declarations.count() + s.assignments.count();

        // r picks the kind: below 62 plain, to 66 with an initial value, to 69 declared only, to
        // 71 assigned twice, to 81 an array, to 89 a structure, to 94 a UDT member, then an array
        // of structures. A kind too long for the allowance falls through to the last branch, or to
        // a bare declaration when one line is left. Arrays, structures and UDT members add nothing
        // to valuesExpected_.
        if (allowance >= 6 && r >= 72 && r < 82) {
            array(s, memberName, std::min<std::size_t>(allowance - 2, random_.between(2, 64)));
        } else if (allowance >= 6 && r >= 82 && r < 90) {
            structure(s, memberName,
                      std::min<std::size_t>((allowance - 2) / 2, random_.between(2, 6)));
        } else if (allowance >= 4 && r >= 90 && r < 95) {
            udtMember(s, memberName, std::min<std::size_t>(allowance - 1, random_.between(2, 6)));
        } else if (allowance >= 12 && r >= 95) {
            arrayOfStruct(s, memberName, allowance);
        } else if (allowance >= 3 && r >= 70 && r < 72) {
            // Edited by hand: assigned twice, the last one counts.
            const Type type = random_.pick(kAllTypes);
            const bool takesValue = declaration(s.declarations, "   ", memberName, type, false);
            assignment(s.assignments, memberName, type);
            assignment(s.assignments, memberName, type);
            // Two assignments but one value, so the count rises by one at most, and not at all
            // when a comment stands inside the declaration.
            valuesExpected_ += takesValue ? 1 : 0;
        } else if (allowance == 1 || (r >= 67 && r < 70)) {
            // Declared but not assigned.
            declaration(s.declarations, "   ", memberName, random_.pick(kAllTypes), false);
        } else {
            const Type type = random_.pick(kAllTypes);
            // One line more for each of the near-plain ones, within the allowance.
            const bool nearlyPlain =
                shapes_.nearlyPlainDeclarations && allowance >= 3 && random_.percent(30);
            if (nearlyPlain) {
                nearlyPlainDeclaration(s.declarations);
            }
            const bool takesValue =
                declaration(s.declarations, "   ", memberName, type, r >= 62 && r < 67);
            // The pair needs two lines and each extra one more. With an allowance of 3 and a
            // near-plain declaration already written, a near-plain statement would make four
            // lines, hence the limit of 4 in that case.
            if (shapes_.nearlyPlainStatements && allowance >= (nearlyPlain ? 4u : 3u) &&
                random_.percent(30)) {
                nearlyPlainStatement(s.assignments, memberName);
            }
            assignment(s.assignments, memberName, type);
            valuesExpected_ += takesValue ? 1 : 0;
        }
        // Measured from the lines really written, so the caller's budget stays right whichever
        // branch ran.
        return s.declarations.count() + s.assignments.count() - before;
    }

    // A statement of the member that is one byte or token away from a plain assignment, and
    // a few unusual ones that are plain all the same; each ends on its line, and the
    // member's own assignment after it gives the value.
    void nearlyPlainStatement(Lines& lines, std::string_view memberName) {
        static constexpr std::array<std::string_view, 2> kBefore{"1", ""};
        // Put straight after the name, so a leading blank or its absence is part of the form. A
        // new form must not hold a line end, or the line count and the member's allowance would be
        // wrong.
        static constexpr std::array kForms{
            " : 5;"sv,           " = 5;"sv,         " := 5 6;"sv,     " := ;"sv,
            " := 5 ;;"sv,        "[1 := 2;"sv,      ".1 := 3;"sv,     " := -;"sv,
            " := TRUE FALSE;"sv, " := 5, 6;"sv,     " := 'a' 'b';"sv, "[1, ] := 2;"sv,
            "[1]] := 2;"sv,      "[-1] := 2;"sv,    "[+ 1] := 2;"sv,  " :=5;"sv,
            ":= 5;"sv,           " := 5 STRUCT;"sv, " := W#16#FF;"sv, " := B#(1, 2);"sv,
            " := 5 (* ; *);"sv,  " :== 5;"sv,       " := := 5;"sv};
        std::string& line = scratch_;
        line.assign("   ");
        line += random_.percent(10) ? kBefore[0] : kBefore[1];
        line += memberName;
        line += random_.pick(kForms);
        lines.add(line);
    }

    // The declaration of a member that no statement assigns, one byte or token away from a
    // plain declaration, or plain in an unusual way; each ends on its line.
    void nearlyPlainDeclaration(Lines& lines) {
        static constexpr std::array kForms{" : INT;"sv,
                                           ": INT;"sv,
                                           " :INT;"sv,
                                           " : INT ;;"sv,
                                           " :: INT;"sv,
                                           " : INT 5;"sv,
                                           " : INTX;"sv,
                                           " : IN;"sv,
                                           " := INT;"sv,
                                           " : INT := ;"sv,
                                           " : INT := 5 6;"sv,
                                           " : INT := 5 (* ; *);"sv,
                                           " : INT (**);"sv,
                                           " : INT; B : INT;"sv,
                                           " : STRING [;"sv,
                                           " : STRING [8;"sv,
                                           " : STRING [8]] ;"sv,
                                           " : STRING [ 8 ];"sv,
                                           " : STRING[x];"sv,
                                           " : INT := W#16#FF;"sv,
                                           " : INT {S7_m := 'x'};"sv,
                                           " : INT := B#(1, 2);"sv};
        std::string& line = scratch_;
        line.assign("   ");
        if (random_.percent(20)) {
            line += '1'; // no name: a number first
        }
        // The counter runs over the whole text, giving Np1_, Np2_ and so on. Np is not among the
        // nouns, so these names keep clear of those made from noun and index.
        line += "Np";
        appendNumber(line, ++nearlyPlainNames_);
        line += '_';
        line += random_.pick(kForms);
        lines.add(line);
    }

    // An array assigned element by element: 2 declaration lines and `elements` assignments,
    // or one line less when written on one line.
    void array(Sections& s, std::string_view arrayName, std::size_t elements) {
        const Type type = random_.pick(kArrayElementTypes);
        const std::size_t low = random_.percent(50) ? 0 : 1;
        // With two columns each row takes two elements, so an odd count loses one: 7 elements give
        // 3 rows and 6 assignments. The shortfall is made up at the end.
        const bool twoDimensions = elements >= 4 && random_.percent(15);
        const std::size_t columns = twoDimensions ? 2 : 1;
        const std::size_t rows = elements / columns;

        std::string& line = scratch_;
        line.assign("   ");
        line += arrayName;
        line += " : ARRAY  [";
        appendNumber(line, low);
        line += " .. ";
        // Needs at least one row, or the subtraction would wrap when low is 0. Three rows from 1
        // give the bounds 1 .. 3.
        appendNumber(line, low + rows - 1);
        if (twoDimensions) {
            line += ", 1 .. 2";
        }
        line += " ] OF ";
        const bool oneLine = random_.percent(20);
        if (oneLine) {
            line += typeName(type);
            line += " ;\t";
            s.declarations.add(line);
        } else {
            line += "//";
            line += random_.pick(kComments);
            s.declarations.add(line);
            line.assign("   ");
            line += typeName(type);
            if (random_.percent(25)) {
                // Initial values of the first elements, as exports write them.
                line += "  := ";
                appendValue(line, type);
                line += ", ";
                appendValue(line, type);
            } else {
                line += ' ';
            }
            line += ";\t";
            s.declarations.add(line);
        }

        std::string target;
        for (std::size_t row = 0; row < rows; ++row) {
            for (std::size_t column = 1; column <= columns; ++column) {
                target.assign(arrayName);
                target += '[';
                appendNumber(target, low + row);
                if (twoDimensions) {
                    target += ", ";
                    appendNumber(target, column);
                }
                target += ']';
                assignment(s.assignments, target, type);
            }
        }
        // Make up the line lost to one-line declarations and odd two-dimensional sizes.
        const std::size_t used = (oneLine ? 1 : 2) + rows * columns;
        const std::size_t planned = 2 + elements;
        // The array comes to elements + 2 lines whatever was drawn, and globalBlock() subtracts
        // just that for its long array. With 7 elements in two columns on one line, 1 + 6 lines
        // are used of 9 planned, so two spare members follow. Each adds a declaration line, so the
        // count in its name differs too.
        for (std::size_t i = used; i < planned; ++i) {
            declaration(s.declarations, "   ", name("Spare", s.declarations.count()), Type::Word,
                        false);
        }
    }

    // A nested structure of `members` members: members + 2 declaration lines, `members`
    // assignments. Its member names may equal top-level names.
    void structure(Sections& s, std::string_view structName, std::size_t members) {
        // The opening line must be added before the loop, since declaration() and assignment()
        // build their lines in the same scratch_. `members` may be at most 6, the limit of
        // memberNouns().
        std::string& line = scratch_;
        line.assign("   ");
        line += structName;
        line += " : STRUCT ";
        appendComment(line);
        s.declarations.add(line);
        std::string target;
        const auto nouns = memberNouns(members);
        for (std::size_t i = 0; i < members; ++i) {
            const Type type = random_.pick(kAllTypes);
            declaration(s.declarations, "    ", nouns[i], type, random_.percent(10));
            // The target is the structure's name, a dot and the member, so a noun that is also
            // used at top level stays unambiguous.
            target.assign(structName);
            target += '.';
            target += nouns[i];
            assignment(s.assignments, target, type);
        }
        s.declarations.add("   END_STRUCT ;\t");
    }

    // A member of a UDT type: 1 declaration line, `members` assignments.
    void udtMember(Sections& s, std::string_view memberName, std::size_t members) {
        std::string& line = scratch_;
        line.assign("   ");
        line += memberName;
        // The type is only named here. The members assigned below are drawn on their own, all as
        // INT, and need not agree with a UDT that udt() writes elsewhere in the text.
        line += random_.percent(50) ? " : \"UDT_Drive\";" : " : UDT 20;";
        appendComment(line);
        s.declarations.add(line);
        std::string target;
        const auto nouns = memberNouns(members);
        for (std::size_t i = 0; i < members; ++i) {
            target.assign(memberName);
            target += '.';
            target += nouns[i];
            assignment(s.assignments, target, Type::Int);
        }
    }

    // ARRAY [1 .. n] OF STRUCT with m members: m + 2 declaration lines, n * m assignments.
    void arrayOfStruct(Sections& s, std::string_view arrayName, std::size_t allowance) {
        // Both limits keep m + 2 + n * m within the allowance, given at least 12. For 12 lines
        // there are at most 3 members, then (12 - 3 - 2) / 3 = 2 elements, which makes 5 + 6 = 11
        // lines.
        const std::size_t members = std::min<std::size_t>(random_.between(2, 4), allowance / 4);
        const std::size_t elements =
            std::min<std::size_t>(random_.between(2, 8), (allowance - members - 2) / members);
        std::string& line = scratch_;
        line.assign("   ");
        line += arrayName;
        line += " : ARRAY  [1 .. ";
        appendNumber(line, elements);
        line += " ] OF STRUCT ";
        appendComment(line);
        s.declarations.add(line);
        const auto nouns = memberNouns(members);
        // Kept from the declarations so that the same member of each element is assigned a value
        // of its declared type.
        std::array<Type, 6> types{};
        for (std::size_t i = 0; i < members; ++i) {
            types[i] = random_.pick(kAllTypes);
            declaration(s.declarations, "    ", nouns[i], types[i], false);
        }
        s.declarations.add("   END_STRUCT ;\t");
        std::string target;
        for (std::size_t e = 1; e <= elements; ++e) {
            for (std::size_t i = 0; i < members; ++i) {
                target.assign(arrayName);
                target += '[';
                appendNumber(target, e);
                target += "].";
                target += nouns[i];
                assignment(s.assignments, target, types[i]);
            }
        }
    }

    // A data block that began at byte `start` has just been closed by END_DATA_BLOCK.
    void blockEnded(std::size_t start) {
        // To be called right after the closing line is added and before the blank line, which is
        // not part of the block's size.
        ++dataBlocks_;
        largestDataBlock_ = std::max(largestDataBlock_, out_.text().size() - start);
    }

    // The lines between DATA_BLOCK and STRUCT or the block's type.
    void header(Lines& lines, bool rich) {
        // Writes into `lines` and not into out_, so that the caller can count the header before
        // planning the rest.
        std::string& line = scratch_;
        ++blockNumber_;
        // Names have to differ within one block only. Clearing here means that name() may be
        // called for the members only after header().
        usedNames_.clear();
        indent(line, "");
        line += "DATA_BLOCK ";
        if (random_.percent(30)) {
            line += "\"DB_";
            line += random_.pick(kNouns);
            line += '_';
            appendNumber(line, blockNumber_);
            line += '"';
        } else {
            line += "DB ";
            appendNumber(line, blockNumber_);
        }
        lines.add(line);
        // The second title holds a quote that is never closed: taken for the start of a string, it
        // would run on into the following lines.
        lines.add(random_.percent(60) ? "TITLE =" : "TITLE = F\xF6rderband Parameter 'Linie 3");
        // The optional lines add up to four. A caller with a small budget passes false, which
        // keeps the header at four lines.
        if (rich && random_.percent(30)) {
            lines.add("{ S7_language := '7(1) Deutsch (Deutschland)  12.03.2019  10:11:12' }");
        }
        if (rich && random_.percent(40)) {
            lines.add("AUTHOR : QUENLOW");
        }
        if (rich && random_.percent(30)) {
            lines.add("FAMILY : LINE3");
            lines.add("NAME : CONVEY");
        }
        lines.add("VERSION : 0.1");
        lines.add("");
    }

    // The header, the STRUCT section and BEGIN of a global data block, and a blank line.
    // In TIA Portal's form, `retained` is the second VAR section's member.
    void writeGlobalBlock(const Lines& head, const Sections& s,
                          const Sections* retained = nullptr) {
        // Taken before the header is added, so both sizes below count from DATA_BLOCK.
        const std::size_t start = out_.text().size();
        out_.add(head);
        out_.add(s.declarations);
        // `retained` is used without a test in this form, so it must be given whenever tiaBlock_
        // is set; otherwise null will do.
        if (tiaBlock_) {
            // A ";" after END_VAR at times, which exports do not write and editors do.
            out_.add(random_.percent(50) ? "   END_VAR" : "   END_VAR ;");
            out_.add("   VAR RETAIN");
            out_.add(retained->declarations);
            out_.add("   END_VAR");
        } else {
            out_.add("  END_STRUCT ;\t");
        }
        // Measured here because the declaration part ends with its last END line, before BEGIN.
        largestDeclarationPart_ = std::max(largestDeclarationPart_, out_.text().size() - start);
        std::string& line = scratch_;
        indent(line, "");
        line += "BEGIN";
        out_.add(line);
        out_.add(s.assignments);
        if (tiaBlock_) {
            out_.add(retained->assignments);
        }
        indent(line, "");
        line += "END_DATA_BLOCK";
        out_.add(line);
        blockEnded(start);
        out_.add("");
    }

    // A global data block as STEP 7 exports it: every member assigned, in declaration order.
    void exportBlock(std::size_t members) {
        Lines head(eol_);
        header(head, true);
        head.add("  STRUCT \t");
        Sections s{Lines(eol_), Lines(eol_)};
        // No budget here: the block's length follows from the number of members, and arrays and
        // structures make it longer. About 6 of 100 members are arrays and 4 are structures.
        for (std::size_t index = 1; index <= members; ++index) {
            const std::string memberName = name(random_.pick(kNouns), index);
            const auto r = random_.between(0, 99);
            if (r < 6) {
                exportArray(s, memberName, random_.between(2, 16));
            } else if (r < 10) {
                structure(s, memberName, random_.between(2, 6));
            } else {
                const Type type = random_.pick(kAllTypes);
                declaration(s.declarations, "   ", memberName, type, false);
                assignment(s.assignments, memberName, type);
                // Counted without asking declaration(), which returns true in the common layout
                // that generateExport() leaves in force.
                ++valuesExpected_;
            }
        }
        writeGlobalBlock(head, s);
    }

    // "   Name : ARRAY  [0 .. n ] OF //comment", its element type on the next line, and an
    // assignment of every element.
    void exportArray(Sections& s, std::string_view arrayName, std::size_t elements) {
        const Type type = random_.pick(kArrayElementTypes);
        std::string& line = scratch_;
        line.assign("   ");
        line += arrayName;
        line += " : ARRAY  [0 .. ";
        // Needs at least one element; 16 elements give the bounds 0 .. 15.
        appendNumber(line, elements - 1);
        line += " ] OF //";
        line += random_.pick(kComments);
        s.declarations.add(line);
        line.assign("   ");
        line += typeName(type);
        line += " ;\t";
        s.declarations.add(line);
        std::string target;
        for (std::size_t i = 0; i < elements; ++i) {
            target.assign(arrayName);
            target += '[';
            appendNumber(target, i);
            target += ']';
            assignment(s.assignments, target, type);
        }
    }

    // A global data block of at most `budget` lines (at least kMinBlock).
    void globalBlock(std::size_t budget) {
        Lines head(eol_);
        // The optional header lines come only with 40 lines or more to spend, so that a block of
        // kMinBlock lines still has room for members.
        header(head, budget >= 40);
        head.add("");
        // Set before any member is written, because typeName() chooses its spelling by it.
        tiaBlock_ = shapes_.tiaSections && random_.percent(50);
        head.add(tiaBlock_ ? "   VAR " : "  STRUCT \t");
        // END_STRUCT, BEGIN, END_DATA_BLOCK and the blank line after the block; in TIA
        // Portal's form END_VAR, a second section of one member and its assignment too.
        const std::size_t fixed = head.count() + (tiaBlock_ ? 8 : 4);

        // About 55 of 100 blocks aim at 15 to 80 lines, 35 at 80 to 400 and 10 at 1000 to 15000,
        // each cut to the budget.
        const auto r = random_.between(0, 99);
        const std::size_t wanted = r < 55   ? random_.between(15, 80)
                                   : r < 90 ? random_.between(80, 400)
                                            : random_.between(1000, 15000);
        // The larger of the two is taken before subtracting, so the unsigned result cannot wrap
        // and at least two lines are left for members. With fixed at 18 and 15 wanted, max(15, 20)
        // - 18 is 2.
        std::size_t allowance = std::max(std::min(wanted, budget), fixed + 2) - fixed;

        Sections s{Lines(eol_), Lines(eol_)};
        std::size_t index = 1;
        if (wanted >= 1000 && allowance >= 1000) {
            // The array that makes real blocks long: a text buffer assigned char by char.
            const std::size_t elements = allowance * 3 / 4;
            array(s, "TextBuffer", elements);
            // The same elements + 2 lines that array() promises to write. An allowance of 4000
            // gives 3000 elements and leaves 998 lines for other members.
            allowance -= elements + 2;
        }
        // member() uses between one line and the whole allowance, so this ends at exactly 0; one
        // line too many would wrap the unsigned number and keep the loop going.
        while (allowance > 0) {
            allowance -= member(s, allowance, index++);
        }

        Sections retained{Lines(eol_), Lines(eol_)};
        if (tiaBlock_) {
            const Type type = random_.pick(kAllTypes);
            const std::string memberName = name("Retained", index);
            // Adds 1 or 0: the member counts unless a comment stands inside its declaration.
            valuesExpected_ +=
                declaration(retained.declarations, "      ", memberName, type, false);
            assignment(retained.assignments, memberName, type);
        }
        writeGlobalBlock(head, s, &retained);
        // Cleared for the blocks that follow, since a UDT takes its type names from typeName()
        // too.
        tiaBlock_ = false;
    }

    // An instance block of an FB, or a block typed by a UDT: no declaration section.
    void typedBlock(std::size_t budget) {
        Lines head(eol_);
        header(head, false);
        // Counted up together with functionBlock(), so an FB number given to an instance block is
        // not given to a function block in the same text.
        ++fbNumber_;
        std::string& line = scratch_;
        if (random_.percent(20)) {
            line.assign(" UDT 20");
        } else if (random_.percent(50)) {
            line.assign(" FB ");
            appendNumber(line, fbNumber_);
        } else {
            line.assign("\"FB_Motor\"");
        }
        head.add(line);
        head.add("BEGIN");
        const std::size_t fixed = head.count() + 2;
        // The header is kept to four lines, which makes 8 fixed lines with the type, BEGIN, the
        // end and the blank. A budget of 20 therefore allows up to 12 assignments.
        const std::size_t assignments = std::min(budget - fixed, random_.between(3, 40));
        const std::size_t start = out_.text().size();
        out_.add(head);
        for (std::size_t i = 0; i < assignments; ++i) {
            const Type type = random_.pick(kAllTypes);
            // Goes straight to out_ and leaves valuesExpected_ alone: the block has no
            // declarations of its own that could take a value.
            assignment(out_, name(random_.pick(kNouns), i), type);
        }
        out_.add("END_DATA_BLOCK");
        blockEnded(start);
        out_.add("");
    }

    // A function block in SCL: its code uses BEGIN and := as well.
    void functionBlock(std::size_t budget) {
        ++fbNumber_;
        std::string& line = scratch_;
        line.assign("FUNCTION_BLOCK FB ");
        appendNumber(line, fbNumber_);
        out_.add(line);
        out_.add("TITLE = Motor control");
        out_.add("VERSION : 0.1");
        out_.add("");
        out_.add("VAR_INPUT");
        out_.add("  Start : BOOL ;\t//start command");
        out_.add("  Stop : BOOL ;\t");
        out_.add("END_VAR");
        out_.add("VAR");
        out_.add("  Running : BOOL ;\t");
        out_.add("  Speed : INT  := 0;\t//ramp");
        out_.add("END_VAR");
        out_.add("BEGIN");
        // 13 lines above, END_FUNCTION_BLOCK and a blank line below.
        const std::size_t statements = std::min(budget - 15, random_.between(3, 60));
        for (std::size_t i = 0; i < statements; ++i) {
            switch (i % 3) {
            case 0:
                out_.add("    Running := (Start OR Running) AND NOT Stop;");
                break;
            case 1:
                out_.add("    IF Running THEN Speed := Speed + 1; END_IF;");
                break;
            default:
                out_.add("    (* ramp down *) IF NOT Running THEN Speed := 0; END_IF;");
            }
        }
        out_.add("END_FUNCTION_BLOCK");
        out_.add("");
    }

    // A user-defined type: a declaration section with initial values, no BEGIN.
    void udt(std::size_t budget) {
        std::string& line = scratch_;
        // A UDT has no header() call to forget the names of the block before it.
        usedNames_.clear();
        line.assign("TYPE UDT ");
        // Numbers 20 to 25, so some are the UDT 20 that members and typed blocks refer to, and a
        // number may come up more than once.
        appendNumber(line, 20 + random_.between(0, 5));
        out_.add(line);
        out_.add("VERSION : 0.1");
        out_.add("");
        out_.add("  STRUCT \t");
        // 4 lines above, END_STRUCT, END_TYPE and a blank line below.
        const std::size_t members = std::min(budget - 7, random_.between(2, 12));
        for (std::size_t i = 0; i < members; ++i) {
            declaration(out_, "   ", name(random_.pick(kNouns), i), random_.pick(kAllTypes),
                        random_.percent(50));
        }
        out_.add("  END_STRUCT ;\t");
        out_.add("END_TYPE");
        out_.add("");
    }

    // A comment between blocks; it may hold a block that was commented out.
    void commentSection(std::size_t budget) {
        const std::size_t lines = std::min(budget, random_.between(3, 12));
        if (random_.percent(50)) {
            out_.add("(* DATA_BLOCK DB 999 taken out of service:");
            // Starts at 2 to allow for the opening and the closing line: 5 lines in all are the
            // opener, three inner lines and the closer. Nothing in here adds to dataBlocks_,
            // though it reads like a block.
            for (std::size_t i = 2; i < lines; ++i) {
                out_.add(i % 2 == 0 ? "BEGIN Old := 1; END_DATA_BLOCK" : "   Old : INT ;\t");
            }
            out_.add("*)");
        } else {
            for (std::size_t i = 0; i < lines; ++i) {
                out_.add("// Linie 3, \xC3\x9C"
                         "bergabe an MES: DATA_BLOCK und BEGIN hier nur im Kommentar");
            }
        }
    }

    // The one source of chance. An added, removed or moved draw changes everything generated after
    // it for the same seed.
    Random random_;
    // Declared before out_, which is initialised from it; members are set up in the order of
    // declaration. The view refers to a string literal, so it stays valid for the Lines that copy
    // it.
    std::string_view eol_;
    std::size_t target_;
    Lines out_;
    // The line being built, reused to save allocations. Every writer starts it afresh, so a line
    // has to be added to its Lines before another writer is called.
    std::string scratch_;
    std::size_t blockNumber_ = 0;
    std::size_t fbNumber_ = 0;
    std::size_t dataBlocks_ = 0;
    // Members declared and assigned at the top level of a block, less those with a comment inside
    // the declaration; the tests compare it with the values applied.
    std::size_t valuesExpected_ = 0;
    std::size_t largestDataBlock_ = 0;
    std::size_t largestDeclarationPart_ = 0;
    Options shapes_;
    bool shaped_;                      // any shape is asked for
    std::size_t nearlyPlainNames_ = 0; // the members of nearlyPlainDeclaration(), each its own
    std::set<std::string> usedNames_;  // folded, of the block being written
    std::size_t nameLength_ = 0;       // the next name's length, less one, modulo 40
    std::size_t indentation_ = 0;      // the next shaped line's indentation, modulo 17
    bool tiaBlock_ = false;            // the block being written is in TIA Portal's form
};

} // namespace

// Returns exactly options.lines lines, whatever the shapes.
Source generate(const Options& options) {
    return Generator(options).run();
}

// The line target is 0 because runExport() does not read it. Only seed and line end are passed on,
// so the shape options keep their defaults.
Source generateExport(const ExportOptions& options) {
    return Generator({.lines = 0, .seed = options.seed, .crlf = options.crlf})
        .runExport(options.blocks, options.membersPerBlock);
}

} // namespace sourcegen
