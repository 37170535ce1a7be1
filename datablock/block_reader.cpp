#include "block_reader.h"

#include "declaration_line.h"
#include "lexer.h"
#include "name_index.h"
#include "text_store.h"

#include <optional>
#include <string>
#include <vector>

namespace datablock {

namespace {

// The words the reader acts on. S7 compares keywords without regard to letter case.
enum class Keyword {
    None,
    DataBlock,
    EndDataBlock,
    Struct,
    EndStruct,
    Begin,
    OtherBlock, // FUNCTION_BLOCK, FUNCTION, ORGANIZATION_BLOCK: a data block cannot go on
    Array,
    String,
    InstanceOf, // FB, SFB, UDT after a data block's header: no declaration section
    Db,
};

bool equalsUpper(std::string_view word, std::string_view upper) {
    if (word.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != upper[i]) {
            return false;
        }
    }
    return true;
}

Keyword keywordOf(std::string_view word) {
    // Most words are member names: sort them out by length before comparing.
    switch (word.size()) {
    case 2:
        return equalsUpper(word, "DB")   ? Keyword::Db
               : equalsUpper(word, "FB") ? Keyword::InstanceOf
                                         : Keyword::None;
    case 3:
        return equalsUpper(word, "SFB") || equalsUpper(word, "UDT") ? Keyword::InstanceOf
                                                                    : Keyword::None;
    case 5:
        return equalsUpper(word, "BEGIN")   ? Keyword::Begin
               : equalsUpper(word, "ARRAY") ? Keyword::Array
                                            : Keyword::None;
    case 6:
        return equalsUpper(word, "STRUCT")   ? Keyword::Struct
               : equalsUpper(word, "STRING") ? Keyword::String
                                             : Keyword::None;
    case 8:
        return equalsUpper(word, "FUNCTION") ? Keyword::OtherBlock : Keyword::None;
    case 10:
        return equalsUpper(word, "DATA_BLOCK")   ? Keyword::DataBlock
               : equalsUpper(word, "END_STRUCT") ? Keyword::EndStruct
                                                 : Keyword::None;
    case 14:
        return equalsUpper(word, "END_DATA_BLOCK")   ? Keyword::EndDataBlock
               : equalsUpper(word, "FUNCTION_BLOCK") ? Keyword::OtherBlock
                                                     : Keyword::None;
    case 18:
        return equalsUpper(word, "ORGANIZATION_BLOCK") ? Keyword::OtherBlock : Keyword::None;
    default:
        return Keyword::None;
    }
}

// The elementary types whose declarations take a value (STRING is handled on its own,
// because of its optional length).
bool isElementaryType(std::string_view word) {
    static constexpr std::string_view types[] = {
        "BOOL", "BYTE", "WORD", "DWORD",       "INT",  "DINT",          "REAL", "S5TIME",
        "TIME", "DATE", "TOD",  "TIME_OF_DAY", "CHAR", "DATE_AND_TIME", "DT",
    };
    for (std::string_view type : types) {
        if (equalsUpper(word, type)) {
            return true;
        }
    }
    return false;
}

// Header lines hold free text after these words: "TITLE = Motor data; (old)".
bool isHeaderLineWord(std::string_view word) {
    return equalsUpper(word, "TITLE") || equalsUpper(word, "AUTHOR") ||
           equalsUpper(word, "FAMILY") || equalsUpper(word, "NAME") || equalsUpper(word, "VERSION");
}

bool onlyBlanks(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// After a declaration's ";" only blanks, a "//" comment and a carriage return may follow.
bool endsDeclarationLine(std::string_view rest) {
    std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return true;
    }
    rest.remove_prefix(start);
    return rest == "\r" || rest.starts_with("//");
}

// A top-level member of the declaration section.
struct Declaration {
    std::size_t line = 0;
    std::string_view name;
    DeclarationSpan span;
    DeclarationForm form = DeclarationForm::Eligible;
};

// What the target of an assignment is.
enum class TargetKind { Plain, ArrayElement, StructureMember, Invalid };

// One statement of the assignment section.
struct Assignment {
    std::size_t line = 0;
    std::string_view target; // as written; with TargetKind::Plain the member's name
    std::string_view value;  // as written, when it stands on one line
    TargetKind kind = TargetKind::Invalid;
    bool valueSpansLines = false;
    bool applied = false;
};

// Tracks one top-level declaration statement, token by token, up to its ";".
class DeclarationStatement {
  public:
    // Where the statement stands.
    enum class Step {
        Start,          // nothing read yet
        AfterName,      // name read, maybe an attribute block
        AfterColon,     // expecting the type
        AfterString,    // STRING, maybe a [length] follows
        InLength,       // STRING [
        AfterLength,    // STRING [n
        AfterType,      // a complete elementary type
        InInitialValue, // after ":="
        Excluded,       // a member that takes no value: read past up to the ";"
        NotMember,      // not a member declaration: read past up to the ";"
    };

    Step step = Step::Start;
    Token name;
    std::size_t typeEnd = 0;
    DeclarationForm form = DeclarationForm::Eligible;
    bool oneLine = true;
    bool commentInside = false; // a (* comment between two of its tokens
    std::size_t lastEnd = 0;    // end of the last token taken

    void reset() { *this = DeclarationStatement{}; }

    // Takes one token that is not ";" and not STRUCT or END_STRUCT.
    void take(const Token& token, std::string_view text, const Lexer& lexer) {
        if (step != Step::Start && token.line != name.line) {
            oneLine = false;
        }
        noteGapBefore(token, lexer);
        switch (step) {
        case Step::Start:
            if (token.kind == TokenKind::Word || token.kind == TokenKind::QuotedName) {
                name = token;
                step = Step::AfterName;
            } else {
                step = Step::NotMember;
            }
            break;
        case Step::AfterName:
            if (token.kind == TokenKind::Colon) {
                step = Step::AfterColon;
            } else if (token.kind != TokenKind::Attribute) {
                step = Step::NotMember;
            }
            break;
        case Step::AfterColon:
            takeType(token, text);
            break;
        case Step::AfterString:
            if (token.kind == TokenKind::LeftBracket) {
                step = Step::InLength;
            } else {
                takeAfterType(token);
            }
            break;
        case Step::InLength:
            step = token.kind == TokenKind::Number ? Step::AfterLength : excludeAs(OtherType);
            break;
        case Step::AfterLength:
            if (token.kind == TokenKind::RightBracket) {
                typeEnd = token.end;
                step = Step::AfterType;
            } else {
                step = excludeAs(OtherType);
            }
            break;
        case Step::AfterType:
            takeAfterType(token);
            break;
        case Step::InInitialValue:
        case Step::Excluded:
        case Step::NotMember:
            break;
        }
    }

    // Whether a member was declared, of whichever form.
    bool declaresMember() const {
        return step != Step::Start && step != Step::AfterName && step != Step::NotMember;
    }

    // The form, once the statement's ";" is `semicolon`.
    DeclarationForm finish(const Token& semicolon, const Lexer& lexer) {
        if (step == Step::AfterColon || step == Step::InLength || step == Step::AfterLength) {
            return DeclarationForm::OtherType;
        }
        if (step == Step::Excluded) {
            return form;
        }
        if (!oneLine || semicolon.line != name.line) {
            return DeclarationForm::SpansLines;
        }
        // A comment inside the declaration would be dropped or moved by rewriting it.
        noteGapBefore(semicolon, lexer);
        if (commentInside || !onlyBlanks(lexer.lineBefore(name)) ||
            !endsDeclarationLine(lexer.restOfLine(semicolon))) {
            return DeclarationForm::SharesLine;
        }
        return DeclarationForm::Eligible;
    }

  private:
    static constexpr DeclarationForm OtherType = DeclarationForm::OtherType;

    // Between two tokens the lexer skipped only blanks and comments: any other byte there
    // is a comment. A "(*" inside a string or quoted name is part of its token.
    void noteGapBefore(const Token& token, const Lexer& lexer) {
        if (step != Step::Start && token.line == name.line &&
            lexer.lineBefore(token).substr(lastEnd).find_first_not_of(" \t\r\f\v") !=
                std::string_view::npos) {
            commentInside = true;
        }
        lastEnd = token.end;
    }

    Step excludeAs(DeclarationForm excluded) {
        form = excluded;
        return Step::Excluded;
    }

    void takeType(const Token& token, std::string_view text) {
        if (token.kind != TokenKind::Word) {
            step = excludeAs(OtherType);
            return;
        }
        Keyword keyword = keywordOf(text);
        if (keyword == Keyword::Array) {
            step = excludeAs(DeclarationForm::Array);
        } else if (keyword == Keyword::String) {
            typeEnd = token.end;
            step = Step::AfterString;
        } else if (isElementaryType(text)) {
            typeEnd = token.end;
            step = Step::AfterType;
        } else {
            step = excludeAs(OtherType);
        }
    }

    void takeAfterType(const Token& token) {
        step = token.kind == TokenKind::Assign ? Step::InInitialValue : excludeAs(OtherType);
    }
};

// Tracks one statement of the assignment section up to its ";".
struct AssignmentStatement {
    std::size_t tokens = 0;
    Token first; // the statement's first token, whatever it is
    std::optional<Token> targetFirst;
    Token targetLast;
    TokenKind targetSecond = TokenKind::End;
    bool seenAssign = false;
    std::optional<Token> valueFirst;
    Token valueLast;
    // STRUCT, END_STRUCT or BEGIN in the value: written into a declaration, it would open
    // or end a section when the output is read again.
    bool valueHoldsKeyword = false;

    void reset() { *this = AssignmentStatement{}; }

    void take(const Token& token) {
        if (tokens++ == 0) {
            first = token;
        }
        if (seenAssign) {
            if (!valueFirst) {
                valueFirst = token;
            }
            valueLast = token;
        } else if (token.kind == TokenKind::Assign) {
            seenAssign = true;
        } else {
            if (!targetFirst) {
                targetFirst = token;
            } else if (targetSecond == TokenKind::End) {
                targetSecond = token.kind;
            }
            targetLast = token;
        }
    }
};

// Everything read of one data block, until it ends.
struct Block {
    BlockReport report;
    std::vector<Declaration> declarations;
    NameIndex declarationByName; // the first declaration of each name
    std::vector<Assignment> assignments;
    NameIndex lastAssignment; // the last assignment of each name: it wins
};

class TextReader {
  public:
    TextReader(std::span<const std::string_view> lines, Report& report)
        : lines_(lines), lexer_(lines), report_(report) {
        report_.storage = std::make_shared<TextStore>();
    }

    void run() {
        for (Token token = lexer_.next(); token.kind != TokenKind::End; token = lexer_.next()) {
            take(token);
        }
        if (block_) {
            endBlockUnfinished();
        }
    }

  private:
    enum class State {
        Outside,     // between blocks
        BlockName,   // after DATA_BLOCK
        BlockNumber, // after DATA_BLOCK DB
        Header,      // before STRUCT or BEGIN
        TypeNumber,  // after FB, SFB or UDT in the header
        Struct,      // inside the declaration section
        AfterStruct, // between END_STRUCT and BEGIN
        Assignments, // between BEGIN and END_DATA_BLOCK
        SkipToEnd,   // a block that is copied unchanged
    };

    void take(const Token& token) {
        std::string_view text = lexer_.text(token);
        Keyword keyword = token.kind == TokenKind::Word ? keywordOf(text) : Keyword::None;

        if (state_ != State::Outside &&
            (keyword == Keyword::DataBlock || keyword == Keyword::OtherBlock)) {
            endBlockUnfinished(); // a new block starts before this one ended
        }
        switch (state_) {
        case State::Outside:
            takeOutside(token, text, keyword);
            break;
        case State::BlockName:
            takeBlockName(token, text, keyword);
            break;
        case State::BlockNumber:
            takeBlockNumber(token, text, keyword);
            break;
        case State::Header:
            takeHeader(token, text, keyword);
            break;
        case State::TypeNumber:
            takeTypeNumber(token, keyword);
            break;
        case State::Struct:
            takeStruct(token, text, keyword);
            break;
        case State::AfterStruct:
            takeAfterStruct(keyword);
            break;
        case State::Assignments:
            takeAssignment(token, keyword);
            break;
        case State::SkipToEnd:
            takeSkipped(keyword);
            break;
        }
    }

    // Outside data blocks only DATA_BLOCK matters; header lines of other blocks and of
    // networks are skipped so that their free text cannot start a block.
    void takeOutside(const Token& token, std::string_view text, Keyword keyword) {
        if (keyword == Keyword::DataBlock) {
            block_.emplace();
            block_->report.firstLine = token.line + 1;
            state_ = State::BlockName;
        } else if (isHeaderLine(token, text)) {
            lexer_.skipRestOfLine();
        }
    }

    void takeBlockName(const Token& token, std::string_view text, Keyword keyword) {
        if (keyword == Keyword::Db) {
            numberedStart_ = token;
            block_->report.name = std::string(text);
            state_ = State::BlockNumber;
        } else if (keyword == Keyword::None && token.line + 1 == block_->report.firstLine) {
            block_->report.name = std::string(text);
            state_ = State::Header;
        } else {
            state_ = State::Header; // a DATA_BLOCK without a name
            takeHeader(token, text, keyword);
        }
    }

    // "DB 1": the number after DB belongs to the block's name.
    void takeBlockNumber(const Token& token, std::string_view text, Keyword keyword) {
        state_ = State::Header;
        if (isNumberAfter(numberedStart_, token)) {
            block_->report.name = spanText(numberedStart_, token);
        } else {
            takeHeader(token, text, keyword);
        }
    }

    void takeHeader(const Token& token, std::string_view text, Keyword keyword) {
        if (isHeaderLine(token, text)) {
            lexer_.skipRestOfLine();
        } else if (keyword == Keyword::Struct) {
            depth_ = 1;
            statement_.reset();
            state_ = State::Struct;
        } else if (keyword == Keyword::Begin) {
            skipBlock(BlockOutcome::NoDeclarationSection);
        } else if (keyword == Keyword::EndDataBlock) {
            block_->report.outcome = BlockOutcome::NoBegin;
            endBlock();
        } else if (keyword == Keyword::InstanceOf) {
            numberedStart_ = token;
            block_->report.typedBy = std::string(text);
            block_->report.outcome = BlockOutcome::NoDeclarationSection;
            state_ = State::TypeNumber;
        } else if (token.kind == TokenKind::QuotedName) {
            block_->report.typedBy = std::string(text); // instance of "FB_name"
            skipBlock(BlockOutcome::NoDeclarationSection);
        }
    }

    // "FB 3", "UDT 20": the number belongs to the block's type.
    void takeTypeNumber(const Token& token, Keyword keyword) {
        state_ = State::SkipToEnd;
        if (isNumberAfter(numberedStart_, token)) {
            block_->report.typedBy = spanText(numberedStart_, token);
        } else {
            takeSkipped(keyword);
        }
    }

    void takeSkipped(Keyword keyword) {
        if (keyword == Keyword::EndDataBlock) {
            endBlock();
        }
    }

    void takeStruct(const Token& token, std::string_view text, Keyword keyword) {
        if (keyword == Keyword::Begin || keyword == Keyword::EndDataBlock) {
            block_->report.outcome = BlockOutcome::StructNotClosed;
            if (keyword == Keyword::EndDataBlock) {
                endBlock();
            } else {
                state_ = State::SkipToEnd;
            }
            return;
        }
        if (keyword == Keyword::Struct) {
            if (depth_ == 1) {
                // "Name : STRUCT" or "Name : ARRAY [..] OF STRUCT"; after a complete type
                // ("Name : INT STRUCT") the STRUCT opens a structure all the same, and the
                // member takes no value.
                if (statement_.step == DeclarationStatement::Step::AfterColon) {
                    addDeclaration(DeclarationForm::Structure, token);
                } else if (statement_.declaresMember()) {
                    addDeclaration(statement_.step == DeclarationStatement::Step::Excluded
                                       ? statement_.form
                                       : DeclarationForm::Structure,
                                   token);
                }
                statement_.reset();
            }
            ++depth_;
            return;
        }
        if (keyword == Keyword::EndStruct) {
            statement_.reset();
            if (--depth_ == 0) {
                state_ = State::AfterStruct;
            }
            return;
        }
        if (depth_ != 1) {
            return; // members of nested structures keep their declarations
        }
        if (token.kind == TokenKind::Semicolon) {
            if (statement_.declaresMember()) {
                addDeclaration(statement_.finish(token, lexer_), token);
            }
            statement_.reset();
        } else {
            statement_.take(token, text, lexer_);
        }
    }

    void takeAfterStruct(Keyword keyword) {
        if (keyword == Keyword::Begin) {
            assignment_.reset();
            state_ = State::Assignments;
        } else if (keyword == Keyword::EndDataBlock) {
            block_->report.outcome = BlockOutcome::NoBegin;
            endBlock();
        }
    }

    void takeAssignment(const Token& token, Keyword keyword) {
        if (keyword == Keyword::EndDataBlock) {
            if (assignment_.tokens > 0) {
                addAssignment(false); // no ";" ends it
            }
            endBlock();
        } else if (token.kind == TokenKind::Semicolon) {
            if (assignment_.tokens > 0) {
                addAssignment(true);
            }
            assignment_.reset();
        } else {
            if (assignment_.seenAssign &&
                (keyword == Keyword::Struct || keyword == Keyword::EndStruct ||
                 keyword == Keyword::Begin)) {
                assignment_.valueHoldsKeyword = true;
            }
            assignment_.take(token);
        }
    }

    static bool isNumberAfter(const Token& word, const Token& token) {
        return token.kind == TokenKind::Number && token.line == word.line;
    }

    // The text from the start of `first` to the end of `last`, on one line.
    std::string spanText(const Token& first, const Token& last) const {
        return std::string(lines_[first.line].substr(first.begin, last.end - first.begin));
    }

    bool isHeaderLine(const Token& token, std::string_view text) const {
        if (!token.firstOnLine || token.kind != TokenKind::Word || !isHeaderLineWord(text)) {
            return false;
        }
        std::string_view rest = lexer_.restOfLine(token);
        std::size_t next = rest.find_first_not_of(" \t");
        return next != std::string_view::npos && (rest[next] == '=' || rest[next] == ':');
    }

    // Records the member of the statement read so far; `end` is the token that ends it.
    void addDeclaration(DeclarationForm form, const Token& end) {
        const Token& name = statement_.name;
        Declaration declaration;
        declaration.line = name.line;
        declaration.name = lexer_.text(name);
        declaration.span = {name.begin, statement_.typeEnd, end.end};
        declaration.form = form;
        block_->declarationByName.insert(declaration.name, block_->declarations.size(), false);
        block_->declarations.push_back(declaration);
    }

    // Records the statement read so far; `terminated` when a ";" ended it.
    void addAssignment(bool terminated) {
        const AssignmentStatement& statement = assignment_;
        Assignment assignment;
        if (statement.targetFirst) {
            const Token& first = *statement.targetFirst;
            const Token& last =
                statement.targetLast.line == first.line ? statement.targetLast : first;
            assignment.line = first.line;
            assignment.target = lines_[first.line].substr(first.begin, last.end - first.begin);
            if (terminated && statement.seenAssign && statement.valueFirst &&
                !statement.valueHoldsKeyword) {
                if (statement.targetSecond == TokenKind::End &&
                    (first.kind == TokenKind::Word || first.kind == TokenKind::QuotedName)) {
                    assignment.kind = TargetKind::Plain;
                } else if (first.kind == TokenKind::Word &&
                           statement.targetSecond == TokenKind::LeftBracket) {
                    assignment.kind = TargetKind::ArrayElement;
                } else if (first.kind == TokenKind::Word &&
                           statement.targetSecond == TokenKind::Dot) {
                    assignment.kind = TargetKind::StructureMember;
                }
            }
        } else {
            assignment.line = statement.first.line;
        }
        if (statement.valueFirst) {
            const Token& first = *statement.valueFirst;
            const Token& last = statement.valueLast;
            // A string cut off by the end of its line runs on in the value as well.
            assignment.valueSpansLines = first.line != last.line || last.cutOff;
            if (!assignment.valueSpansLines) {
                assignment.value = lines_[first.line].substr(first.begin, last.end - first.begin);
            }
        }
        if (assignment.kind == TargetKind::Plain) {
            block_->lastAssignment.insert(assignment.target, block_->assignments.size(), true);
        }
        block_->assignments.push_back(assignment);
    }

    void skipBlock(BlockOutcome outcome) {
        block_->report.outcome = outcome;
        state_ = State::SkipToEnd;
    }

    // The block ended before END_DATA_BLOCK: at the end of the text or where another
    // block starts. It is copied unchanged.
    void endBlockUnfinished() {
        BlockOutcome& outcome = block_->report.outcome;
        switch (state_) {
        case State::BlockName:
        case State::BlockNumber:
        case State::Header:
        case State::AfterStruct:
            outcome = BlockOutcome::NoBegin;
            break;
        case State::Struct:
            outcome = BlockOutcome::StructNotClosed;
            break;
        case State::Assignments:
            outcome = BlockOutcome::NoEnd;
            break;
        case State::TypeNumber:
        case State::SkipToEnd:
        case State::Outside:
            break; // the reason to skip it is known already
        }
        endBlock();
    }

    void endBlock() {
        if (block_->report.outcome == BlockOutcome::Processed) {
            applyAssignments(*block_);
        }
        report_.blocks.push_back(std::move(block_->report));
        block_.reset();
        state_ = State::Outside;
    }

    void applyAssignments(Block& block) {
        std::size_t appliedAssignments = 0;
        for (const Declaration& declaration : block.declarations) {
            if (declaration.form != DeclarationForm::Eligible) {
                continue;
            }
            std::size_t found = block.lastAssignment.find(declaration.name);
            if (found == NameIndex::npos) {
                continue;
            }
            Assignment& assignment = block.assignments[found];
            if (assignment.valueSpansLines) {
                continue;
            }
            std::string_view line = lines_[declaration.line];
            TextStore& store = *report_.storage;
            char* out = store.reserve(withInitialValueLimit(line, assignment.value));
            std::size_t size = writeWithInitialValue(out, line, declaration.span, assignment.value);
            report_.rewritten.push_back({declaration.line, store.commit(size)});
            appliedAssignments += assignment.applied ? 0 : 1; // two members of one name
            assignment.applied = true;
            ++block.report.valuesApplied;
        }
        // An array assigned element by element keeps one entry per element: size the list
        // once instead of letting it grow by doubling.
        block.report.kept.reserve(block.assignments.size() - appliedAssignments);
        for (std::size_t i = 0; i < block.assignments.size(); ++i) {
            const Assignment& assignment = block.assignments[i];
            if (assignment.applied) {
                continue;
            }
            KeptAssignment kept;
            kept.line = static_cast<std::uint32_t>(assignment.line + 1);
            kept.target = report_.storage->copy(assignment.target);
            switch (assignment.kind) {
            case TargetKind::ArrayElement:
                kept.reason = KeptReason::ArrayElement;
                break;
            case TargetKind::StructureMember:
                kept.reason = KeptReason::StructureMember;
                break;
            case TargetKind::Invalid:
                kept.reason = KeptReason::NotAnAssignment;
                break;
            case TargetKind::Plain: {
                if (block.lastAssignment.find(assignment.target) != i) {
                    continue; // a later assignment of the same name wins
                }
                std::size_t declared = block.declarationByName.find(assignment.target);
                if (declared == NameIndex::npos) {
                    kept.reason = KeptReason::NoDeclaration;
                } else if (const Declaration& declaration = block.declarations[declared];
                           declaration.form != DeclarationForm::Eligible) {
                    kept.reason = KeptReason::ExcludedDeclaration;
                    kept.form = declaration.form;
                    kept.declarationLine = static_cast<std::uint32_t>(declaration.line + 1);
                } else {
                    kept.reason = KeptReason::ValueSpansLines;
                }
                break;
            }
            }
            block.report.kept.push_back(std::move(kept));
        }
    }

    std::span<const std::string_view> lines_;
    Lexer lexer_;
    Report& report_;
    State state_ = State::Outside;
    std::optional<Block> block_;
    Token numberedStart_; // "DB" or "FB" whose number may follow
    std::size_t depth_ = 0;
    DeclarationStatement statement_;
    AssignmentStatement assignment_;
};

} // namespace

void readBlocks(std::span<const std::string_view> lines, Report& report) {
    TextReader(lines, report).run();
}

} // namespace datablock
