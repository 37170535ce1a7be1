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
    for (;;) {
        if (isSign(lexer_, lexer_.peek())) {
            takeOfTarget();
        }
        if (lexer_.peek().kind != TokenKind::Number) {
            return false;
        }
        takeOfTarget();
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
    if (!isMemberName(first)) {
        return TargetKind::Unreadable;
    }
    TargetKind kind = TargetKind::Plain;
    for (;;) {
        const Token& token = lexer_.peek();
        if (token.kind == TokenKind::Dot) {
            takeOfTarget();
            if (!isMemberName(lexer_.peek())) {
                return TargetKind::Unreadable;
            }
            takeOfTarget();
            kind = kind == TargetKind::Plain ? TargetKind::StructureMember : kind;
        } else if (token.kind == TokenKind::LeftBracket) {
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
    if (target == TargetKind::Plain && seenAssign) {
        // The last assignment of a name wins, even one whose value cannot be read.
        Declaration& declaration = declarationNamed(nameKey(lexer_, first), first.line);
        declaration.lastStatement = static_cast<std::uint32_t>(block_.statements.size());
        declaration.valueUsable =
            value.readable() && value.first.line == value.last.line && !value.last.cutOff;
        declaration.valueBegin = value.first.begin;
        declaration.valueEnd = value.last.end;
        statement.declaration =
            static_cast<std::uint32_t>(&declaration - block_.declarations.data());
    }
    block_.statements.push_back(statement);
    for (Statement& swallowed : swallowed_) {
        swallowed.swallowedBy = statement.line;
        block_.statements.push_back(swallowed);
    }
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
