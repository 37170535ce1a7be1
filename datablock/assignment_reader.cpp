#include "assignment_reader.h"

#include "reader_support.h"

namespace datablock {

namespace {

// Keywords that, written into a declaration as its value, would open or end a section when
// the output is read again.
bool isSectionKeyword(Keyword keyword) {
    return keyword == Keyword::Struct || keyword == Keyword::EndStruct || keyword == Keyword::Var ||
           keyword == Keyword::EndVar || keyword == Keyword::Begin;
}

bool isSign(const Lexer& lexer, const Token& token) {
    const std::string_view text = lexer.text(token);
    return token.kind == TokenKind::Other && (text == "-" || text == "+");
}

} // namespace

AssignmentsEnd AssignmentReader::read() {
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.keyword == Keyword::EndDataBlock) {
            return {true, lexer_.next().line};
        }
        if (startsAnotherBlock(token)) {
            return {false, token.line};
        }
        readStatement();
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
    Segment& segment = path_.back();
    segment.indexed = true;
    segment.firstIndex = static_cast<std::uint32_t>(indices_.size());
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
                indicesReadable_ = false;
            }
            indices_.push_back(value);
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
    indices_.clear();
    indicesReadable_ = true;
    if (!isMemberName(first)) {
        return TargetKind::Unreadable;
    }
    path_.push_back({nameKey(lexer_, first)});
    TargetKind kind = TargetKind::Plain;
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.kind == TokenKind::Dot) {
            takeOfTarget();
            if (!isMemberName(lexer_.peek())) {
                return TargetKind::Unreadable;
            }
            path_.push_back({nameKey(lexer_, takeOfTarget())});
            kind = kind == TargetKind::Plain ? TargetKind::StructureMember : kind;
        } else if (token.kind == TokenKind::LeftBracket && !path_.back().indexed) {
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
    statement.kind = value.readable() ? target : TargetKind::Unreadable;
    if (seenAssign && target != TargetKind::Unreadable) {
        if (resolvePaths_) {
            resolvePath(statement, value);
        } else if (target == TargetKind::Plain) {
            noteAssigned(declarationNamed(path_.front().name, first.line), statement, value);
        }
    }
    block_.statements.push_back(statement);
    for (Statement& swallowed : swallowed_) {
        swallowed.swallowedBy = statement.line;
        block_.statements.push_back(swallowed);
    }
}

void AssignmentReader::noteAssigned(Declaration& declaration, Statement& statement,
                                    const Value& value) {
    // Even an unreadable value supersedes what came before it: the earlier value is not the
    // one meant.
    declaration.lastStatement = static_cast<std::uint32_t>(block_.statements.size());
    declaration.valueUsable = value.readable() && value.onOneLine();
    declaration.valueBegin = value.first.begin;
    declaration.valueEnd = value.last.end;
    statement.kind = value.readable() ? TargetKind::Plain : TargetKind::Unreadable;
    statement.declaration = static_cast<std::uint32_t>(&declaration - block_.declarations.data());
}

void AssignmentReader::keep(Statement& statement, const Value& value, KeptReason reason,
                            std::uint32_t declaration) {
    statement.kind = value.readable() ? TargetKind::Kept : TargetKind::Unreadable;
    statement.reason = reason;
    statement.declaration = declaration;
}

void AssignmentReader::resolvePath(Statement& statement, const Value& value) {
    if (!indicesReadable_) {
        keep(statement, value, KeptReason::IndexOutOfBounds, none);
        return;
    }
    std::uint32_t parent = none;
    for (std::size_t i = 0; i < path_.size(); ++i) {
        const Segment& segment = path_[i];
        const bool last = i + 1 == path_.size();
        const std::uint32_t id = block_.names.find(parent, segment.name);
        if (id == NameIndex::npos) {
            if (path_.size() == 1 && !segment.indexed) {
                noteAssigned(declarationNamed(segment.name, statement.line), statement, value);
            } else {
                keep(statement, value, KeptReason::NoMember, none);
            }
            return;
        }
        const Declaration& declaration = block_.declarations[id];
        if (declaration.duplicateLine != none) {
            keep(statement, value, KeptReason::DuplicateDeclaration, id);
            return;
        }
        if (segment.indexed) {
            if (declaration.form != DeclarationForm::Array) {
                keep(statement, value, KeptReason::NoMember, none);
            } else if (declaration.elementType == ElementType::Structures) {
                keep(statement, value, KeptReason::ArrayOfStructures, id);
            } else if (declaration.elementType != ElementType::Values) {
                keep(statement, value, KeptReason::UdtMember, id);
            } else if (!last) {
                keep(statement, value, KeptReason::NoMember, none);
            } else if (!declaration.literalBounds) {
                keep(statement, value, KeptReason::UnreadableBounds, id);
            } else {
                std::uint64_t index = 0;
                if (!elementIndex(declaration, segment, index)) {
                    keep(statement, value, KeptReason::IndexOutOfBounds, id);
                    return;
                }
                ElementValue element;
                element.index = index;
                element.array = id;
                element.statement = static_cast<std::uint32_t>(block_.statements.size());
                element.valueBegin = value.first.begin;
                element.valueEnd = value.last.end;
                element.readable = value.readable();
                element.oneLine = value.onOneLine();
                statement.kind = TargetKind::Element;
                statement.declaration = id;
                statement.element = static_cast<std::uint32_t>(block_.elements.size());
                block_.elements.push_back(element);
            }
            return;
        }
        if (last) {
            noteAssigned(block_.declarations[id], statement, value);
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

bool AssignmentReader::elementIndex(const Declaration& array, const Segment& segment,
                                    std::uint64_t& index) const {
    if (segment.indexCount != array.dimensions) {
        return false;
    }
    // Element order: the last index varies fastest.
    index = 0;
    for (std::uint32_t d = 0; d < array.dimensions; ++d) {
        const Bounds& bounds = block_.bounds[array.firstBounds + d];
        const std::int64_t at = indices_[segment.firstIndex + d];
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
    bool afterAssign = true;
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.kind == TokenKind::Semicolon) {
            lexer_.next();
            value.terminated = true;
            return value;
        }
        if (token.keyword == Keyword::EndDataBlock || startsAnotherBlock(token)) {
            return value;
        }
        const Token next = lexer_.next();
        if (next.kind == TokenKind::Assign) {
            // "S := 'abc;" with its quote never closed runs on into "T := 2;": T is
            // reported on its own line.
            if (!afterAssign) {
                noteSwallowed(candidate, value.last);
            }
            value.holdsAssign = true;
            afterAssign = true;
            continue;
        }
        value.holdsKeyword = value.holdsKeyword || isSectionKeyword(next.keyword);
        value.holdsComma = value.holdsComma || next.kind == TokenKind::Comma;
        if (afterAssign || next.firstOnLine) {
            candidate = next;
            afterAssign = false;
        }
        if (!value.present) {
            value.first = next;
            value.present = true;
        }
        value.last = next;
    }
}

Declaration& AssignmentReader::declarationNamed(std::string_view name, std::size_t line) {
    std::uint32_t id = block_.names.find(none, name);
    if (id == NameIndex::npos) {
        // Only assigned: recorded all the same, so that its last assignment is the one
        // reported.
        Declaration undeclared;
        undeclared.name = name;
        undeclared.line = line;
        undeclared.declared = false;
        id = static_cast<std::uint32_t>(block_.declarations.size());
        block_.declarations.push_back(undeclared);
        block_.names.insert(none, name, id);
    }
    return block_.declarations[id];
}

} // namespace datablock
