#include "declaration_reader.h"

#include "ascii.h"
#include "reader_support.h"

#include <charconv>

namespace datablock {

namespace {

bool isSectionCloser(const Token& token) {
    return token.keyword == Keyword::EndStruct || token.keyword == Keyword::EndVar;
}

// An integer literal bound, with its optional sign: "-3", "12".
bool parseBound(std::string_view sign, std::string_view digits, std::int64_t& value) {
    for (char c : digits) {
        if (!ascii::isDigit(c)) {
            return false;
        }
    }
    std::uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc{} || end != digits.data() + digits.size() ||
        magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
        return false;
    }
    value =
        sign == "-" ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

} // namespace

bool DeclarationReader::endsStatement(const Token& token) {
    return startsAnotherBlock(token) || isSectionCloser(token) || token.keyword == Keyword::Begin ||
           token.keyword == Keyword::EndDataBlock;
}

SectionEnd DeclarationReader::read(const Token& opener) {
    frames_.clear();
    Frame section;
    section.openLine = opener.line;
    section.closer = opener.keyword == Keyword::Var ? Keyword::EndVar : Keyword::EndStruct;
    frames_.push_back(section);
    if (opener.keyword == Keyword::Var) {
        // VAR RETAIN, VAR NON_RETAIN, VAR CONSTANT
        while (lexer_.peek().keyword == Keyword::VarQualifier &&
               lexer_.peek().line == opener.line) {
            lexer_.next();
        }
    }

    for (;;) {
        const Token& token = lexer_.peek();
        if (startsAnotherBlock(token) || token.keyword == Keyword::Begin ||
            token.keyword == Keyword::EndDataBlock) {
            const Frame& open = frames_.back();
            return {false, open.closer == Keyword::EndVar, open.openLine};
        }
        if (isSectionCloser(token)) {
            const Frame& open = frames_.back();
            if (token.keyword != open.closer) {
                // END_VAR for a STRUCT, or END_STRUCT for the VAR section: the nesting is
                // broken, and nothing in it can be trusted.
                return {false, open.closer == Keyword::EndVar, open.openLine};
            }
            lexer_.next();
            frames_.pop_back();
            if (frames_.empty()) {
                return {true, false, 0};
            }
            continue;
        }
        readStatement();
    }
}

Token DeclarationReader::take() {
    Token token = lexer_.next();
    if (token.line != statementLine_) {
        oneLine_ = false;
    }
    commentInside_ = commentInside_ || token.commentBefore;
    return token;
}

void DeclarationReader::readStatement() {
    const Token first = lexer_.next();
    statementLine_ = first.line;
    oneLine_ = true;
    commentInside_ = false;

    if (first.kind == TokenKind::Semicolon) {
        return; // an empty statement, such as the ";" after a nested END_STRUCT
    }
    if (first.keyword == Keyword::Struct) {
        openStructure(first, unnamedStructure, false);
        return;
    }
    if (!isMemberName(first)) {
        skipStatement();
        return;
    }
    while (lexer_.peek().kind == TokenKind::Attribute) {
        take();
    }
    if (lexer_.peek().kind != TokenKind::Colon) {
        skipStatement();
        return;
    }
    take();

    const Frame& frame = frames_.back();
    Declaration declaration;
    declaration.name = nameKey(lexer_, first);
    declaration.line = first.line;
    declaration.parent = frame.structure;
    declaration.inArrayOfStructures = frame.inArrayOfStructures;
    if (!frame.holdsMembers) {
        // A member of a broken structure: never one that takes a value.
        declaration.form = DeclarationForm::OtherType;
    }
    readType(declaration, first);
}

void DeclarationReader::readType(Declaration& declaration, const Token& name) {
    const Token& type = lexer_.peek();
    if (type.keyword == Keyword::Struct) {
        const Token opener = take();
        declaration.form = DeclarationForm::Structure;
        openStructure(opener, addDeclaration(declaration), true);
        return;
    }
    if (type.keyword == Keyword::Array) {
        take();
        readArray(declaration, name);
        return;
    }
    std::size_t typeEnd = 0;
    if (type.keyword == Keyword::String) {
        typeEnd = take().end;
        if (lexer_.peek().kind == TokenKind::LeftBracket) {
            take();
            if (lexer_.peek().kind == TokenKind::Number) {
                take();
            } else {
                declaration.form = DeclarationForm::OtherType;
            }
            if (lexer_.peek().kind == TokenKind::RightBracket) {
                typeEnd = take().end;
            } else {
                declaration.form = DeclarationForm::OtherType;
            }
        }
    } else if (type.kind == TokenKind::Word && isElementaryType(lexer_.text(type))) {
        typeEnd = take().end;
    } else {
        declaration.form = DeclarationForm::OtherType;
    }
    finishStatement(declaration, name, typeEnd);
}

void DeclarationReader::readArray(Declaration& declaration, const Token& name) {
    declaration.form = DeclarationForm::Array;
    declaration.literalBounds = readBounds(declaration);
    if (lexer_.peek().keyword == Keyword::Of) {
        take();
        if (lexer_.peek().keyword == Keyword::Struct) {
            const Token opener = take();
            const std::uint32_t array = addDeclaration(declaration);
            openStructure(opener, array, true);
            frames_.back().inArrayOfStructures = true;
            return;
        }
    }
    finishStatement(declaration, name, 0);
}

bool DeclarationReader::readBounds(Declaration& declaration) {
    declaration.firstBounds = static_cast<std::uint32_t>(block_.bounds.size());
    if (lexer_.peek().kind != TokenKind::LeftBracket) {
        return false;
    }
    take();
    // [low .. high, low .. high]: each bound an integer literal with an optional sign.
    enum Part { Low, Range, High, Done };
    bool literal = true;
    Bounds bounds;
    Part part = Low;
    std::string_view sign;
    for (;;) {
        const Token& token = lexer_.peek();
        if (endsStatement(token) || token.kind == TokenKind::Semicolon ||
            token.keyword == Keyword::Of || token.keyword == Keyword::Struct) {
            return false; // the brackets do not close
        }
        const Token next = take();
        const std::string_view text = lexer_.text(next);
        const bool expectingBound = part == Low || part == High;
        if (next.kind == TokenKind::RightBracket || next.kind == TokenKind::Comma) {
            if (part != Done) {
                literal = false;
            } else if (literal) {
                block_.bounds.push_back(bounds);
                ++declaration.dimensions;
            }
            part = Low;
            if (next.kind == TokenKind::RightBracket) {
                return literal && declaration.dimensions > 0;
            }
        } else if (expectingBound && next.kind == TokenKind::Other && sign.empty() &&
                   (text == "-" || text == "+")) {
            sign = text;
        } else if (expectingBound && next.kind == TokenKind::Number) {
            literal = literal && parseBound(sign, text, part == Low ? bounds.low : bounds.high);
            sign = {};
            part = part == Low ? Range : Done;
        } else if (part == Range && next.kind == TokenKind::Dot &&
                   lexer_.peek().kind == TokenKind::Dot) {
            take();
            part = High;
        } else {
            literal = false; // a constant's name, an expression
        }
    }
}

void DeclarationReader::finishStatement(Declaration& declaration, const Token& name,
                                        std::size_t typeEnd) {
    bool typeComplete = declaration.form == DeclarationForm::Eligible;
    // After a complete type only an initial value may follow.
    if (typeComplete && lexer_.peek().kind == TokenKind::Assign) {
        take();
    } else if (typeComplete && lexer_.peek().kind != TokenKind::Semicolon) {
        declaration.form = DeclarationForm::OtherType;
    }
    for (;;) {
        const Token& token = lexer_.peek();
        if (endsStatement(token)) {
            return; // no ";": not a declaration the block can be sure of
        }
        if (token.keyword == Keyword::Struct) {
            // "Name : INT STRUCT": the STRUCT opens a structure all the same, and the member
            // takes no value.
            const Token opener = take();
            if (declaration.form == DeclarationForm::Eligible) {
                declaration.form = DeclarationForm::Structure;
            }
            openStructure(opener, addDeclaration(declaration), false);
            return;
        }
        const Token next = take();
        if (next.kind == TokenKind::Semicolon) {
            if (declaration.form == DeclarationForm::Eligible) {
                const Token& after = lexer_.peek();
                if (!oneLine_) {
                    declaration.form = DeclarationForm::SpansLines;
                } else if (commentInside_) {
                    declaration.form = DeclarationForm::CommentInside;
                } else if (!name.firstOnLine || name.commentBefore ||
                           (after.line == next.line && after.kind != TokenKind::End) ||
                           after.commentSpansLines) {
                    // Other text before the name or after the ";" (beyond comments that
                    // close on this line).
                    declaration.form = DeclarationForm::SharesLine;
                } else {
                    const std::string_view text = lexer_.text();
                    declaration.lineBegin = lineBeginOf(text, name.begin);
                    declaration.lineEnd = lineEndOf(text, next.end);
                    declaration.span = {name.begin - declaration.lineBegin,
                                        typeEnd - declaration.lineBegin,
                                        next.end - declaration.lineBegin};
                }
            }
            addDeclaration(declaration);
            return;
        }
    }
}

void DeclarationReader::skipStatement() {
    for (;;) {
        const Token& token = lexer_.peek();
        if (endsStatement(token)) {
            return;
        }
        const Token next = lexer_.next();
        if (next.kind == TokenKind::Semicolon) {
            return;
        }
        if (next.keyword == Keyword::Struct) {
            openStructure(next, unnamedStructure, false);
            return;
        }
    }
}

void DeclarationReader::openStructure(const Token& opener, std::uint32_t structure,
                                      bool holdsMembers) {
    const Frame& outer = frames_.back();
    Frame frame;
    frame.structure = structure;
    frame.openLine = opener.line;
    frame.closer = Keyword::EndStruct;
    frame.inArrayOfStructures = outer.inArrayOfStructures;
    frame.holdsMembers = holdsMembers && outer.holdsMembers;
    frames_.push_back(frame);
}

std::uint32_t DeclarationReader::addDeclaration(const Declaration& declaration) {
    if (declaration.parent != none && !nestedMembers_) {
        return unnamedStructure; // nothing reaches it by name
    }
    const auto id = static_cast<std::uint32_t>(block_.declarations.size());
    block_.declarations.push_back(declaration);
    const std::uint32_t first = block_.names.insert(declaration.parent, declaration.name, id);
    if (first != id) {
        Declaration& earlier = block_.declarations[first];
        if (earlier.duplicateLine == none) {
            earlier.duplicateLine = declaration.line;
        }
    }
    return id;
}

} // namespace datablock
