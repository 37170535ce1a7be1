#include "assignment_reader.h"

#include "plain_statement.h"
#include "reader_support.h"

#include <array>

namespace datablock {

namespace {

bool isSign(const Lexer& lexer, const Token& token) {
    const std::string_view text = lexer.text(token);
    return token.kind == TokenKind::Other && (text == "-" || text == "+");
}

// Follows STEP 7's byte lists, `B#(1, 2)` for a WORD and `B#(1, 2, 3, 4)` for a DWORD, through
// the tokens of a value: a comma inside one is part of the one value, not a list.
class ByteList {
  public:
    // Takes the value's next token; false when it is a comma that makes the value a list.
    bool take(const Lexer& lexer, const Token& token) {
        const bool adjacent = token.begin == previousEnd_;
        previousEnd_ = token.end;
        const std::string_view text = lexer.text(token);
        if (open_) {
            if (token.kind == TokenKind::Comma) {
                commaInside_ = true;
            } else if (token.kind == TokenKind::Other && text == ")") {
                open_ = false;
                commaInside_ = false;
            }
            prefix_ = 0;
            return true;
        }
        if (token.kind == TokenKind::Word && ascii::equalsIgnoringCase(text, "B")) {
            prefix_ = 1;
        } else if (adjacent && prefix_ == 1 && token.kind == TokenKind::Other && text == "#") {
            prefix_ = 2;
        } else if (adjacent && prefix_ == 2 && token.kind == TokenKind::Other && text == "(") {
            open_ = true;
            prefix_ = 0;
        } else {
            prefix_ = 0;
        }
        return token.kind != TokenKind::Comma;
    }

    // The value ended: a byte list left open does not hold its commas.
    bool listLeftOpen() const { return open_ && commaInside_; }

  private:
    std::size_t previousEnd_ = static_cast<std::size_t>(-1);
    int prefix_ = 0; // 1 after "B", 2 after "B#"
    bool open_ = false;
    bool commaInside_ = false;
};

} // namespace

AssignmentsEnd AssignmentReader::read() {
    lookups_.clear(); // the names of the block before mean nothing here
    lastFound_ = none;
    lastTouched_ = {};
    block_.settleNames();
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.keyword == Keyword::EndDataBlock) {
            return {true, lexer_.next().line};
        }
        if (startsAnotherBlock(token)) {
            return {false, token.line};
        }
        if (!plainFromBytes_ || !readPlainStatements()) {
            readStatement();
        }
    }
}

Token AssignmentReader::takeOfTarget() {
    Token token = lexer_.next();
    if (token.line == targetLine_) {
        targetEnd_ = token.end;
    }
    return token;
}

bool AssignmentReader::readIndices() {
    // [i] or [i, j]: integer literals with an optional sign.
    PathSegment& segment = path_.last();
    segment.indexed = true;
    segment.firstIndex = static_cast<std::uint32_t>(path_.indices.size());
    for (;;) {
        std::string_view sign;
        if (isSign(lexer_, lexer_.peek())) {
            sign = lexer_.text(takeOfTarget());
        }
        if (lexer_.peek().kind != TokenKind::Number) {
            return false;
        }
        const Token number = takeOfTarget();
        if (resolvePaths_) {
            std::int64_t value = 0;
            if (!parseInteger(sign, lexer_.text(number), value)) {
                path_.indicesReadable = false;
            }
            path_.indices.push_back(value);
            ++segment.indexCount;
        }
        const Token& after = lexer_.peek();
        if (after.kind == TokenKind::RightBracket) {
            takeOfTarget();
            return true;
        }
        if (after.kind != TokenKind::Comma) {
            return false;
        }
        takeOfTarget();
    }
}

TargetKind AssignmentReader::readTarget(const Token& first) {
    path_.clear();
    if (!isMemberName(first)) {
        return TargetKind::Unreadable;
    }
    path_.add(nameKey(lexer_, first));
    TargetKind kind = TargetKind::Plain;
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.kind == TokenKind::Dot) {
            takeOfTarget();
            if (!isMemberName(lexer_.peek())) {
                return TargetKind::Unreadable;
            }
            path_.add(nameKey(lexer_, takeOfTarget()));
            kind = kind == TargetKind::Plain ? TargetKind::StructureMember : kind;
        } else if (token.kind == TokenKind::LeftBracket && !path_.last().indexed) {
            takeOfTarget();
            if (!readIndices()) {
                return TargetKind::Unreadable;
            }
            kind = kind == TargetKind::Plain ? TargetKind::ArrayElement : kind;
        } else {
            return kind;
        }
    }
}

void AssignmentReader::noteSwallowed(const Token& start, const Token& last) {
    Statement statement;
    const Token& from = start.line == last.line ? start : last;
    statement.targetBegin = from.begin;
    statement.targetEnd = last.end;
    statement.line = static_cast<std::uint32_t>(last.line);
    statement.kind = TargetKind::Swallowed;
    swallowed_.push_back(statement);
}

void AssignmentReader::readStatement() {
    const Token first = lexer_.next();
    if (first.kind == TokenKind::Semicolon) {
        return; // an empty statement
    }
    Statement statement;
    statement.line = static_cast<std::uint32_t>(first.line);
    const TargetKind target = readTargetToAssign(first);
    const bool seenAssign = lexer_.peek().kind == TokenKind::Assign;
    statement.targetBegin = first.begin;
    statement.targetEnd = targetEnd_;

    swallowed_.clear();
    Value value;
    if (seenAssign) {
        lexer_.next();
        value = readValue();
    }
    placeStatement(statement, seenAssign ? target : TargetKind::Unreadable, value,
                   path_.segments().empty() ? std::string_view() : path_.first().name, first.line);
}

void AssignmentReader::placeStatement(Statement& statement, TargetKind target, const Value& value,
                                      std::string_view name, std::size_t line) {
    statement.kind = value.readable() ? target : TargetKind::Unreadable;
    if (target != TargetKind::Unreadable) {
        if (resolvePaths_) {
            resolvePath(statement, value);
        } else if (target == TargetKind::Plain) {
            noteAssigned(declarationNamed(name, line), statement, value);
        } else if (touchFirstNames_) {
            touch(name);
        }
    }
    record(statement);
    for (Statement& swallowed : swallowed_) {
        swallowed.swallowedBy = statement.line;
        record(swallowed);
    }
}

void AssignmentReader::record(const Statement& statement) {
    // A statement whose reason is known already needs keeping only to be listed; one that
    // assigns an array element is decided at the end of the block, and so is one that
    // assigns a declaration, which notes all that needs (as the element does).
    if (!listKept_) {
        if (statement.kind != TargetKind::Element &&
            (statement.declaration == none || statement.kind == TargetKind::Kept)) {
            block_.report.keptCounts.add(keptReasonOf(statement));
        }
        return;
    }
    block_.statements.push_back(statement);
}

bool AssignmentReader::readPlainStatements() {
    const Token& first = lexer_.peek();
    if (first.kind != TokenKind::Word) {
        return false;
    }
    const std::string_view text = lexer_.text();
    LexerStart at{first.begin, first.line, !first.firstOnLine, true};
    if (plainLimit_ == std::string_view::npos) {
        plainLimit_ = plainStatementLimit(text);
    }
    PlainStatement plain;
    bool read = false;
    while (readPlainStatement(text, plainLimit_, at.offset, resolvePaths_, path_, plain)) {
        read = true;
        if (!resolvePaths_ && !listKept_ && plain.target != TargetKind::Plain) {
            // An array element or a structure member whose value stays where it is: only
            // counted, as record() would.
            if (touchFirstNames_) {
                touch(text.substr(at.offset, plain.nameEnd - at.offset));
            }
            block_.report.keptCounts.add(plain.target == TargetKind::ArrayElement
                                             ? KeptReason::ArrayElement
                                             : KeptReason::StructureMember);
        } else if (!resolvePaths_ && !listKept_) {
            // A plain name whose statement nothing keeps: only its declaration notes the
            // value, as placePlain() would have it.
            const std::uint32_t id =
                declarationNamed(text.substr(at.offset, plain.nameEnd - at.offset), at.line);
            notePlainValue(block_.declarations[id], plain.valueBegin, plain.valueEnd);
        } else {
            placePlain(plain, at);
        }
        std::size_t i = skipToNextStatement(text, plain.end, at);
        at.offset = i;
    }
    if (read) {
        lexer_.resumeAt(at);
    }
    return read;
}

void AssignmentReader::placePlain(const PlainStatement& plain, const LexerStart& at) {
    Statement statement;
    statement.line = static_cast<std::uint32_t>(at.line);
    statement.targetBegin = at.offset;
    statement.targetEnd = plain.targetEnd;
    Value value;
    value.present = true;
    value.terminated = true;
    value.begin = plain.valueBegin;
    value.end = plain.valueEnd;
    value.firstLine = value.lastLine = at.line;
    swallowed_.clear();
    placeStatement(statement, plain.target, value,
                   lexer_.text().substr(at.offset, plain.nameEnd - at.offset), at.line);
}

std::size_t AssignmentReader::skipToNextStatement(std::string_view text, std::size_t i,
                                                  LexerStart& at) const {
    // As the lexer would: past blanks, line breaks and the byte order mark a line may start
    // with.
    at.tokenOnLine = true;
    const char* const base = text.data();
    for (;;) {
        if (i < plainLimit_) { // a line break or ";" stops the blanks before the end
            const char* p = base + i;
            while (ascii::isBlank(*p)) {
                ++p;
            }
            i = static_cast<std::size_t>(p - base);
        }
        while (i < text.size() && ascii::isBlank(text[i])) {
            ++i;
        }
        if (i >= text.size() || text[i] != '\n') {
            return i;
        }
        ++i;
        ++at.line;
        at.tokenOnLine = false;
        i += byteOrderMarkAt(text, i);
    }
}

void AssignmentReader::notePlainValue(Declaration& declaration, std::size_t begin,
                                      std::size_t end) {
    // A plain statement's value is readable and on one line.
    declaration.assigned = true;
    declaration.lastUnreadable = false;
    declaration.valueUsable = end - begin <= UINT32_MAX;
    declaration.valueBegin = begin;
    declaration.valueSize = static_cast<std::uint32_t>(end - begin);
}

void AssignmentReader::noteAssigned(std::uint32_t id, Statement& statement, const Value& value) {
    Declaration& declaration = block_.declarations[id];
    // Even an unreadable value supersedes what came before it: the earlier value is not the
    // one meant.
    declaration.assigned = true;
    declaration.lastUnreadable = !value.readable();
    if (listKept_) {
        block_.noteLastStatement(id, static_cast<std::uint32_t>(block_.statements.size()));
    }
    declaration.valueUsable =
        value.readable() && value.onOneLine() && value.end - value.begin <= UINT32_MAX;
    declaration.valueBegin = value.begin;
    declaration.valueSize = static_cast<std::uint32_t>(value.end - value.begin);
    statement.kind = value.readable() ? TargetKind::Plain : TargetKind::Unreadable;
    statement.declaration = id;
}

void AssignmentReader::keep(Statement& statement, const Value& value, KeptReason reason,
                            std::uint32_t declaration) {
    statement.kind = value.readable() ? TargetKind::Kept : TargetKind::Unreadable;
    statement.reason = reason;
    statement.declaration = declaration;
    if (declaration != none) {
        block_.declarations[declaration].touched = true;
    }
}

void AssignmentReader::touch(std::string_view name) {
    if (!lastTouched_.empty() && name == lastTouched_) {
        return; // an array assigned element by element names it again and again
    }
    lastTouched_ = name;
    const std::uint32_t id = block_.names.find(none, name);
    if (id != NameIndex::npos) {
        block_.declarations[id].touched = true;
    }
}

void AssignmentReader::resolvePath(Statement& statement, const Value& value) {
    std::uint32_t parent = none;
    const std::span<const PathSegment> segments = path_.segments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const PathSegment& segment = segments[i];
        const bool last = i + 1 == segments.size();
        const std::uint32_t id = find(i, parent, segment.name);
        if (id == NameIndex::npos) {
            if (segments.size() == 1 && !segment.indexed) {
                noteAssigned(declarationNamed(segment.name, statement.line), statement, value);
            } else {
                keep(statement, value, KeptReason::NoMember, none);
            }
            return;
        }
        const Declaration& declaration = block_.declarations[id];
        if (declaration.duplicated) {
            keep(statement, value, KeptReason::DuplicateDeclaration, id);
            return;
        }
        if (segment.indexed) {
            const ArrayShape* shape = declaration.form == DeclarationForm::Array
                                          ? &block_.arrays[declaration.array]
                                          : nullptr;
            if (shape == nullptr) {
                keep(statement, value, KeptReason::NoMember, none);
            } else if (shape->elementType == ElementType::Structures) {
                keep(statement, value, KeptReason::ArrayOfStructures, id);
            } else if (shape->elementType != ElementType::Values) {
                keep(statement, value, KeptReason::UdtMember, id);
            } else if (!last) {
                keep(statement, value, KeptReason::NoMember, none);
            } else if (!shape->literalBounds) {
                keep(statement, value,
                     hasReversedBounds(*shape) ? KeptReason::ReversedBounds
                                               : KeptReason::UnreadableBounds,
                     id);
            } else {
                noteElement(statement, value, id, segment);
            }
            return;
        }
        if (last) {
            noteAssigned(id, statement, value);
            return;
        }
        if (declaration.form == DeclarationForm::Structure) {
            parent = id;
        } else if (declaration.form == DeclarationForm::OtherType) {
            keep(statement, value, KeptReason::UdtMember, id);
            return;
        } else {
            keep(statement, value, KeptReason::NoMember, none);
            return;
        }
    }
}

void AssignmentReader::noteElement(Statement& statement, const Value& value, std::uint32_t array,
                                   const PathSegment& segment) {
    std::uint64_t index = 0;
    ArrayShape& shape = block_.arrays[block_.declarations[array].array];
    if (!path_.indicesReadable || !elementIndex(shape, segment, index)) {
        // Values the declaration has no place for: the two may not belong together, so the
        // array keeps its declaration.
        shape.strayElement = true;
        keep(statement, value, KeptReason::IndexOutOfBounds, array);
        return;
    }
    ElementValue element;
    element.index = index;
    element.array = array;
    element.statement = listKept_ ? static_cast<std::uint32_t>(block_.statements.size()) : none;
    element.valueBegin = value.begin;
    element.valueSize = static_cast<std::uint32_t>(value.end - value.begin);
    element.readable = value.readable();
    element.oneLine = value.onOneLine() && value.end - value.begin <= UINT32_MAX;
    statement.kind = TargetKind::Element;
    statement.declaration = array;
    block_.elements.push_back(element);
}

std::uint32_t AssignmentReader::find(std::size_t depth, std::uint32_t parent,
                                     std::string_view name) {
    // An array is assigned element by element, a structure member by member: the statements
    // in a row mostly name what the one before named, and comparing the bytes is cheaper
    // than hashing them.
    if (depth >= lookups_.size()) {
        lookups_.resize(depth + 1);
    }
    Lookup& last = lookups_[depth];
    if (last.id != NameIndex::npos && last.parent == parent && last.name == name) {
        // "S.A := ..; S.B := ..": the structure again, and the member after the last one
        // found is what comes next, not the structure's first.
        if (lastFound_ == none || last.id > lastFound_) {
            lastFound_ = last.id;
        }
        return last.id;
    }
    std::uint32_t id = nextInOrder(parent, name);
    if (id == none) {
        id = block_.names.find(parent, name);
    }
    last = {parent, name, id};
    if (id != NameIndex::npos) {
        lastFound_ = id;
    }
    return id;
}

std::uint32_t AssignmentReader::nextInOrder(std::uint32_t parent, std::string_view name) const {
    const std::uint32_t next = lastFound_ + 1; // 0 when nothing was found yet
    if (next >= block_.declarations.size()) {
        return none;
    }
    const Declaration& declaration = block_.declarations[next];
    // Exports write a name in BEGIN as it was declared: the byte compare mostly decides.
    return declaration.firstOfName && declaration.parent == parent &&
                   (declaration.name == name || ascii::equalsIgnoringCase(declaration.name, name))
               ? next
               : none;
}

bool AssignmentReader::hasReversedBounds(const ArrayShape& array) const {
    // The dimensions read as literals are in Block::bounds, also those of an array whose
    // element count came to nothing.
    for (std::uint32_t d = 0; d < array.dimensions; ++d) {
        const Bounds& bounds = block_.bounds[array.firstBounds + d];
        if (bounds.high < bounds.low) {
            return true;
        }
    }
    return false;
}

bool AssignmentReader::elementIndex(const ArrayShape& array, const PathSegment& segment,
                                    std::uint64_t& index) const {
    if (segment.indexCount != array.dimensions) {
        return false;
    }
    // Element order: the last index varies fastest.
    index = 0;
    for (std::uint32_t d = 0; d < array.dimensions; ++d) {
        const Bounds& bounds = block_.bounds[array.firstBounds + d];
        const std::int64_t at = path_.indices[segment.firstIndex + d];
        if (at < bounds.low || at > bounds.high) {
            return false;
        }
        const std::uint64_t length =
            static_cast<std::uint64_t>(bounds.high) - static_cast<std::uint64_t>(bounds.low) + 1;
        index = index * length +
                (static_cast<std::uint64_t>(at) - static_cast<std::uint64_t>(bounds.low));
    }
    return true;
}

TargetKind AssignmentReader::readTargetToAssign(const Token& first) {
    targetLine_ = first.line;
    targetEnd_ = first.end;
    TargetKind target = readTarget(first);
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.kind == TokenKind::Assign || token.kind == TokenKind::Semicolon ||
            token.keyword == Keyword::EndDataBlock || startsAnotherBlock(token)) {
            return target;
        }
        takeOfTarget();
        target = TargetKind::Unreadable; // more than a target before ":="
    }
}

AssignmentReader::Value AssignmentReader::readValue() {
    Value value;
    Token candidate; // where a target that this statement swallows would start
    Token last;      // the value's last token so far
    bool afterAssign = true;
    ByteList byteList;
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.kind == TokenKind::Semicolon || token.keyword == Keyword::EndDataBlock ||
            startsAnotherBlock(token)) {
            value.holdsComma = value.holdsComma || byteList.listLeftOpen();
            if (token.kind == TokenKind::Semicolon) {
                lexer_.next();
                value.terminated = true;
            }
            return value;
        }
        const Token next = lexer_.next();
        if (next.kind == TokenKind::Assign) {
            // "S := 'abc;" with its quote never closed runs on into "T := 2;": T is
            // reported on its own line.
            if (!afterAssign) {
                noteSwallowed(candidate, last);
            }
            value.holdsAssign = true;
            afterAssign = true;
            continue;
        }
        value.holdsKeyword = value.holdsKeyword || isSectionKeyword(next.keyword);
        value.holdsComma = !byteList.take(lexer_, next) || value.holdsComma;
        if (afterAssign || next.firstOnLine) {
            candidate = next;
            afterAssign = false;
        }
        if (!value.present) {
            value.begin = next.begin;
            value.firstLine = next.line;
            value.present = true;
        }
        value.end = next.end;
        value.lastLine = next.line;
        value.cutOff = next.cutOff;
        last = next;
    }
}

KeptReason keptReasonOf(const Statement& statement) {
    switch (statement.kind) {
    case TargetKind::ArrayElement:
        return KeptReason::ArrayElement;
    case TargetKind::StructureMember:
        return KeptReason::StructureMember;
    case TargetKind::Swallowed:
        return KeptReason::InBrokenStatement;
    case TargetKind::Kept:
        return statement.reason;
    case TargetKind::Plain:
    case TargetKind::Element:
    case TargetKind::Unreadable:
        break;
    }
    return KeptReason::NotAnAssignment;
}

std::uint32_t AssignmentReader::declarationNamed(std::string_view name, std::size_t line) {
    std::uint32_t id = nextInOrder(none, name);
    if (id != none) {
        lastFound_ = id;
        return id;
    }
    const std::uint64_t hash = block_.names.hashOf(none, name);
    id = block_.names.find(none, name, hash);
    if (id == NameIndex::npos) {
        // Only assigned: recorded all the same, so that its last assignment is the one
        // reported.
        Declaration undeclared;
        undeclared.name = name;
        undeclared.line = static_cast<std::uint32_t>(line);
        undeclared.declared = false;
        id = static_cast<std::uint32_t>(block_.declarations.size());
        block_.declarations.push_back(undeclared);
        block_.names.insert(none, name, id, hash);
    }
    lastFound_ = id;
    return id;
}

} // namespace datablock
