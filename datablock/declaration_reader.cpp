#include "declaration_reader.h"

#include "ascii.h"
#include "plain_declaration.h"
#include "reader_support.h"

namespace datablock {

namespace {

bool isSectionCloser(const Token& token) {
    return token.keyword == Keyword::EndStruct || token.keyword == Keyword::EndVar;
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
        if (!plainFromBytes_ || !readPlainDeclaration(token)) {
            readStatement();
        }
    }
}

namespace {

// The first word of the line after the line break at `lineBreak`, as the lexer would take it
// there: past blank lines, blanks and a byte order mark. False when it is no member's name or
// when the text may end inside it; the token reader looks then.
bool nextLineName(std::string_view text, std::size_t lineBreak, std::size_t& lineBegin,
                  std::size_t& begin, std::size_t& end, std::size_t& line) {
    std::size_t i = lineBreak;
    for (;;) {
        ++i;
        ++line;
        lineBegin = i;
        i = ascii::skipBlanks(text, i + byteOrderMarkAt(text, i));
        if (i >= text.size() || text[i] != '\n') {
            break;
        }
    }
    if (i >= text.size() || !ascii::isNameByte(text[i]) || ascii::isDigit(text[i])) {
        return false;
    }
    const std::size_t wordEnd = ascii::skipName(text, i + 1);
    if (wordEnd >= text.size()) {
        return false;
    }
    const Keyword keyword = keywordOf(text.substr(i, wordEnd - i));
    if (keyword != Keyword::None && keyword != Keyword::VarQualifier) {
        return false;
    }
    begin = i;
    end = wordEnd;
    return true;
}

} // namespace

bool DeclarationReader::readPlainDeclaration(Token name) {
    // A name first on its line, in a structure that holds members, as readStatement() would
    // take it; the rest of the line is the plain form or the token reader's. The lines after
    // it are read on from the bytes while they are plain too.
    if (name.kind != TokenKind::Word || !name.firstOnLine || name.commentBefore ||
        (name.keyword != Keyword::None && name.keyword != Keyword::VarQualifier) ||
        !frames_.back().holdsMembers) {
        return false;
    }
    const std::string_view text = lexer_.text();
    const Frame& frame = frames_.back();
    std::size_t lineBegin = lineBeginOf(text, name.begin);
    std::size_t begin = name.begin;
    std::size_t end = name.end;
    std::size_t line = name.line;
    std::size_t readLine = 0;
    std::size_t readEnd = std::string_view::npos;
    PlainDeclaration plain;
    while (datablock::readPlainDeclaration(text, end, plain)) {
        Declaration declaration;
        declaration.name = text.substr(begin, end - begin);
        declaration.line = static_cast<std::uint32_t>(line);
        declaration.parent = frame.structure;
        declaration.inArrayOfStructures = frame.inArrayOfStructures;
        const DeclarationSpan span{begin - lineBegin, plain.typeEnd - lineBegin,
                                   plain.semicolonEnd - lineBegin};
        if (!fitsALine(span)) {
            break; // the token reader keeps it as declared
        }
        declaration.lineBegin = lineBegin;
        declaration.span = {static_cast<std::uint32_t>(span.nameBegin),
                            static_cast<std::uint32_t>(span.typeEnd),
                            static_cast<std::uint32_t>(span.semicolonEnd)};
        addDeclaration(declaration);
        readLine = line;
        readEnd = plain.lineEnd;
        if (!nextLineName(text, plain.lineEnd, lineBegin, begin, end, line)) {
            break;
        }
    }
    if (readEnd == std::string_view::npos) {
        return false;
    }
    lexer_.resumeAt({readEnd, readLine, true, true});
    return true;
}

Token DeclarationReader::take() {
    Token token = lexer_.next();
    if (token.line != statementLine_) {
        oneLine_ = false;
    }
    if (token.begin > anchorBegin_) {
        commentInside_ = commentInside_ || token.commentBefore;
    }
    return token;
}

void DeclarationReader::startRewritablePart(const Token& anchor) {
    statementLine_ = anchor.line;
    anchorBegin_ = anchor.begin;
    oneLine_ = true;
    commentInside_ = false;
}

void DeclarationReader::readStatement() {
    const Token first = lexer_.next();
    startRewritablePart(first);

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
    declaration.line = static_cast<std::uint32_t>(first.line);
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
    if (!readValueType(typeEnd)) {
        declaration.form = DeclarationForm::OtherType;
    }
    finishStatement(declaration, name, typeEnd);
}

bool DeclarationReader::readValueType(std::size_t& typeEnd) {
    const Token& type = lexer_.peek();
    if (type.keyword == Keyword::String) {
        typeEnd = take().end;
        if (lexer_.peek().kind != TokenKind::LeftBracket) {
            return true;
        }
        take();
        if (lexer_.peek().kind != TokenKind::Number) {
            return false;
        }
        take();
        if (lexer_.peek().kind != TokenKind::RightBracket) {
            return false;
        }
        typeEnd = take().end;
        return true;
    }
    if (type.kind == TokenKind::Word && isElementaryType(lexer_.text(type))) {
        typeEnd = take().end;
        return true;
    }
    return false;
}

void DeclarationReader::readArray(Declaration& declaration, const Token& name) {
    declaration.form = DeclarationForm::Array;
    ArrayShape shape;
    shape.literalBounds = readBounds(shape);
    if (lexer_.peek().keyword != Keyword::Of) {
        finishStatement(declaration, name, 0, &shape);
        return;
    }
    take();
    const Token type = lexer_.peek();
    if (type.keyword == Keyword::Struct) {
        shape.elementType = ElementType::Structures;
        take();
        openStructure(type, addDeclaration(declaration, &shape), true);
        frames_.back().inArrayOfStructures = true;
        return;
    }
    // Exports write the element type on a line of its own, "   INT ;\t": the list of values
    // then goes on that line, and only that line has to hold nothing else.
    const bool ownLine = type.line != name.line;
    if (ownLine) {
        startRewritablePart(type);
    }
    std::size_t typeEnd = 0;
    shape.elementType = readValueType(typeEnd) ? ElementType::Values : ElementType::Other;
    finishStatement(declaration, ownLine ? type : name, typeEnd, &shape);
}

bool DeclarationReader::readBounds(ArrayShape& shape) {
    shape.firstBounds = static_cast<std::uint32_t>(block_.bounds.size());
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
                ++shape.dimensions;
            }
            part = Low;
            if (next.kind == TokenKind::RightBracket) {
                return literal && countElements(shape);
            }
        } else if (expectingBound && next.kind == TokenKind::Other && sign.empty() &&
                   (text == "-" || text == "+")) {
            sign = text;
        } else if (expectingBound && next.kind == TokenKind::Number) {
            literal = literal && parseInteger(sign, text, part == Low ? bounds.low : bounds.high);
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

bool DeclarationReader::countElements(ArrayShape& shape) const {
    if (shape.dimensions == 0) {
        return false;
    }
    std::uint64_t elements = 1;
    for (std::uint32_t i = 0; i < shape.dimensions; ++i) {
        const Bounds& bounds = block_.bounds[shape.firstBounds + i];
        if (bounds.high < bounds.low) {
            return false;
        }
        // The length of a dimension, and the product, without overflow.
        const std::uint64_t length =
            static_cast<std::uint64_t>(bounds.high) - static_cast<std::uint64_t>(bounds.low) + 1;
        if (length == 0 || elements > UINT64_MAX / length) {
            return false;
        }
        elements *= length;
    }
    shape.elements = elements;
    return true;
}

void DeclarationReader::finishStatement(Declaration& declaration, const Token& anchor,
                                        std::size_t typeEnd, ArrayShape* shape) {
    // A member of elementary type or STRING takes a value in its declaration; an array of
    // them takes a list. Either way only an initial value may follow the type.
    const bool ofValues = shape != nullptr && shape->elementType == ElementType::Values;
    const bool rewritable = declaration.form == DeclarationForm::Eligible || ofValues;
    bool complete = rewritable;
    if (rewritable && lexer_.peek().kind == TokenKind::Assign) {
        take();
    } else if (rewritable && lexer_.peek().kind != TokenKind::Semicolon) {
        complete = false;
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
            if (shape != nullptr) {
                shape->elementType = ElementType::None;
            }
            openStructure(opener, addDeclaration(declaration, shape), false);
            return;
        }
        const Token next = take();
        if (next.kind == TokenKind::Semicolon) {
            // Without ":=", text after the type is no initial value: `A : INT 5;`.
            DeclarationForm layout = complete ? layoutOf(anchor, next) : DeclarationForm::StrayText;
            if (layout == DeclarationForm::Eligible) { // only when rewritable
                const std::size_t lineBegin = lineBeginOf(lexer_.text(), anchor.begin);
                const DeclarationSpan span{anchor.begin - lineBegin, typeEnd - lineBegin,
                                           next.end - lineBegin};
                if (fitsALine(span)) {
                    if (shape != nullptr) {
                        shape->rewriteLine = static_cast<std::uint32_t>(anchor.line);
                    }
                    declaration.lineBegin = lineBegin;
                    declaration.span = {static_cast<std::uint32_t>(span.nameBegin),
                                        static_cast<std::uint32_t>(span.typeEnd),
                                        static_cast<std::uint32_t>(span.semicolonEnd)};
                } else {
                    layout = DeclarationForm::SharesLine;
                }
            }
            if (declaration.form == DeclarationForm::Eligible) {
                declaration.form = layout;
            } else if (ofValues) {
                shape->listForm = layout;
            }
            addDeclaration(declaration, shape);
            return;
        }
    }
}

DeclarationForm DeclarationReader::layoutOf(const Token& anchor, const Token& semicolon) const {
    const Token& after = lexer_.peek();
    if (!oneLine_) {
        return DeclarationForm::SpansLines;
    }
    if (commentInside_) {
        return DeclarationForm::CommentInside;
    }
    if (!anchor.firstOnLine || anchor.commentBefore ||
        (after.line == semicolon.line && after.kind != TokenKind::End) || after.commentSpansLines) {
        // Other text before the declaration or after the ";" (beyond comments that close on
        // this line).
        return DeclarationForm::SharesLine;
    }
    return DeclarationForm::Eligible;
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

std::uint32_t DeclarationReader::addDeclaration(Declaration& declaration, const ArrayShape* shape) {
    if (declaration.parent != none && !nestedMembers_) {
        return unnamedStructure; // nothing reaches it by name
    }
    if (shape != nullptr) {
        declaration.array = static_cast<std::uint32_t>(block_.arrays.size());
        block_.arrays.push_back(*shape);
    }
    const auto id = static_cast<std::uint32_t>(block_.declarations.size());
    block_.declarations.push_back(declaration);
    // Stored, and a second declaration of the name found, once the section has been read.
    block_.names.add(declaration.parent, declaration.name, id,
                     block_.names.hashOf(declaration.parent, declaration.name));
    return id;
}

} // namespace datablock
