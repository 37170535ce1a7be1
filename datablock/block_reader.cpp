#include "block_reader.h"

#include "ascii.h"
#include "assignment_reader.h"
#include "block.h"
#include "block_values.h"
#include "declaration_reader.h"
#include "lexer.h"
#include "reader_support.h"
#include "text_store.h"

namespace datablock {

namespace {

// What ended a block's header.
enum class HeaderEnd {
    Declarations, // STRUCT or VAR, taken
    Begin,        // BEGIN, taken
    End,          // END_DATA_BLOCK, taken
    Cut,          // the start of another block or the end of the text, not taken
};

} // namespace

class BlockReader::Impl {
  public:
    Impl(const Options& options, TextStore& store, BlockListener& listener)
        : lexer_({}), declarations_(lexer_, block_, options.carryArraysAndStructures,
                                    !options.everyStatementByTokens),
          assignments_(lexer_, block_, options), store_(store), listener_(listener),
          options_(options) {}

    // Outside data blocks only DATA_BLOCK matters; header lines of other blocks and of
    // networks are read past, so that their free text cannot start a block.
    ReadStop readText(std::string_view text, const LexerStart& start, bool moreToCome) {
        lexer_ = Lexer(text, start, moreToCome);
        assignments_.startText();
        while (lexer_.peek().kind != TokenKind::End) {
            const Token token = lexer_.next();
            if (token.keyword == Keyword::DataBlock) {
                if (!readBlock(token)) {
                    // The piece cuts the block off: read it again, whole, from its start.
                    return {true, {token.begin, token.line, !token.firstOnLine, true}};
                }
            } else if (isHeaderLine(token)) {
                lexer_.skipRestOfLine(token);
            }
        }
        if (lexer_.truncated()) {
            return {false, lexer_.gapStart()};
        }
        return {};
    }

  private:
    // Reads a block and hands it on; false when the piece of text ends before the block, so
    // that nothing of it is handed on.
    bool readBlock(const Token& dataBlock) {
        block_.clear();
        hasDeclarations_ = false;
        block_.report.firstLine = dataBlock.line + 1;
        readBlockName(dataBlock);

        Token last;
        HeaderEnd end = readHeader(last);
        if (end == HeaderEnd::Declarations) {
            const SectionEnd section = readDeclarationSections(last);
            if (!section.closed) {
                const BlockOutcome outcome =
                    section.openVar ? BlockOutcome::VarNotClosed : BlockOutcome::StructNotClosed;
                if (skipToBegin()) {
                    readCopiedStatements(outcome);
                }
                return finish(outcome, section.openLine);
            }
            end = readToBegin(last);
        }
        if (end == HeaderEnd::Begin) {
            return readAfterBegin(last, hasDeclarations_);
        }
        return finish(BlockOutcome::NoBegin, last.line);
    }

    // "DATA_BLOCK DB 1", "DATA_BLOCK "Motor"": the name stands on the line of DATA_BLOCK.
    void readBlockName(const Token& dataBlock) {
        const Token& name = lexer_.peek();
        if (name.line != dataBlock.line || name.kind == TokenKind::End) {
            return;
        }
        if (name.keyword == Keyword::Db) {
            const Token db = lexer_.next();
            const Token& number = lexer_.peek();
            const std::size_t end = number.kind == TokenKind::Number && number.line == db.line
                                        ? lexer_.next().end
                                        : db.end;
            block_.report.name = lexer_.text(db.begin, end);
        } else if (name.keyword == Keyword::None) {
            block_.report.name = lexer_.text(lexer_.next());
        }
    }

    // Reads the header up to the declaration section or BEGIN; `last` is the token that
    // ended it. Header lines are read past wherever they stand, also after an instance's
    // type.
    HeaderEnd readHeader(Token& last) {
        for (;;) {
            if (!takeWithinBlock(last)) {
                return HeaderEnd::Cut;
            }
            if (isHeaderLine(last)) {
                lexer_.skipRestOfLine(last);
                continue;
            }
            switch (last.keyword) {
            case Keyword::Struct:
            case Keyword::Var:
                if (block_.typedBy.empty()) {
                    return HeaderEnd::Declarations;
                }
                break;
            case Keyword::Begin:
                return HeaderEnd::Begin;
            case Keyword::EndDataBlock:
                return HeaderEnd::End;
            case Keyword::InstanceOf:
            case Keyword::Array:
                noteTypedBy(last);
                break;
            default:
                if (last.kind == TokenKind::QuotedName) {
                    noteTypedBy(last); // an instance of "FB_name", a block of "UDT_name"
                } else if (last.kind == TokenKind::Attribute &&
                           ascii::containsIgnoringCase(lexer_.text(last), "S7_Optimized_Access")) {
                    block_.bracketedLists = true; // only TIA Portal writes it
                }
                break;
            }
        }
    }

    // The block's structure is declared elsewhere: "FB 3", "UDT 20", "FB_Motor",
    // "ARRAY [..] OF ...".
    void noteTypedBy(const Token& type) {
        if (!block_.typedBy.empty()) {
            return;
        }
        std::size_t end = type.end;
        if (type.keyword == Keyword::InstanceOf && lexer_.peek().kind == TokenKind::Number &&
            lexer_.peek().line == type.line) {
            end = lexer_.next().end;
        } else if (type.keyword == Keyword::Array) {
            end = lineEndOf(lexer_.text(), type.end);
            while (end > type.end && lexer_.text()[end - 1] == '\r') {
                --end;
            }
        }
        block_.typedBy = lexer_.text(type.begin, end);
        block_.report.outcomeLine = type.line + 1;
    }

    // The declaration section: one STRUCT, or one or more VAR sections (TIA Portal writes
    // VAR RETAIN and VAR NON_RETAIN apart).
    SectionEnd readDeclarationSections(const Token& opener) {
        block_.bracketedLists = block_.bracketedLists || opener.keyword == Keyword::Var;
        SectionEnd end = declarations_.read(opener);
        while (opener.keyword == Keyword::Var && end.closed) {
            while (lexer_.peek().kind == TokenKind::Semicolon) {
                lexer_.next();
            }
            if (lexer_.peek().keyword != Keyword::Var) {
                break;
            }
            end = declarations_.read(lexer_.next());
        }
        hasDeclarations_ = end.closed;
        return end;
    }

    // Between the declaration section and BEGIN.
    HeaderEnd readToBegin(Token& last) {
        for (;;) {
            if (!takeWithinBlock(last)) {
                return HeaderEnd::Cut;
            }
            if (last.keyword == Keyword::Begin) {
                return HeaderEnd::Begin;
            }
            if (last.keyword == Keyword::EndDataBlock) {
                return HeaderEnd::End;
            }
        }
    }

    bool readAfterBegin(const Token& begin, bool withDeclarations) {
        if (!withDeclarations) {
            if (block_.typedBy.empty()) {
                block_.report.outcomeLine = begin.line + 1;
            }
            readCopiedStatements(BlockOutcome::NoDeclarationSection);
            return finishAt(BlockOutcome::NoDeclarationSection);
        }
        const AssignmentsEnd end = assignments_.read();
        if (!end.reachedEnd) {
            // Read once more, as the statements of a block that is copied.
            lexer_.resumeAt({begin.end, begin.line, true, true});
            readCopiedStatements(BlockOutcome::NoEnd);
            return finish(BlockOutcome::NoEnd, end.line);
        }
        block_.report.outcomeLine = end.line + 1;
        applyValues(block_, lexer_.text(), options_, store_, listener_);
        return finishAt(BlockOutcome::Processed);
    }

    // Takes the next token into `last`; false, leaving it in `last` untaken, when another
    // block or the end of the text comes first.
    bool takeWithinBlock(Token& last) {
        if (startsAnotherBlock(lexer_.peek())) {
            last = lexer_.peek();
            return false;
        }
        last = lexer_.next();
        return true;
    }

    // Reads past what is left of a declaration section that does not close, up to and
    // including BEGIN: true when BEGIN follows, false after END_DATA_BLOCK or before another
    // block.
    bool skipToBegin() {
        while (!startsAnotherBlock(lexer_.peek())) {
            const Keyword keyword = lexer_.next().keyword;
            if (keyword == Keyword::Begin) {
                return true;
            }
            if (keyword == Keyword::EndDataBlock) {
                return false;
            }
        }
        return false;
    }

    // Reads the statements of the assignment section of a block that is copied unchanged, up
    // to and including its END_DATA_BLOCK, and counts and lists each as kept for the reason
    // the block is copied. Every statement counts, readable or not: none of them is carried.
    void readCopiedStatements(BlockOutcome because) {
        BlockReport& report = block_.report;
        report.keptCounts = {};
        report.kept.clear();
        const auto endsStatement = [](const Token& token) {
            return token.kind == TokenKind::Semicolon || token.keyword == Keyword::EndDataBlock ||
                   startsAnotherBlock(token);
        };
        for (;;) {
            const Token& token = lexer_.peek();
            if (startsAnotherBlock(token)) {
                return;
            }
            const Token first = lexer_.next();
            if (first.keyword == Keyword::EndDataBlock) {
                return;
            }
            if (first.kind == TokenKind::Semicolon) {
                continue; // an empty statement
            }
            // The target is what stands before ":=" on the statement's first line.
            bool inTarget = first.kind != TokenKind::Assign;
            std::size_t targetEnd = inTarget ? first.end : first.begin;
            while (!endsStatement(lexer_.peek())) {
                const Token next = lexer_.next();
                if (next.kind == TokenKind::Assign) {
                    inTarget = false;
                } else if (inTarget && next.line == first.line) {
                    targetEnd = next.end;
                }
            }
            if (lexer_.peek().kind == TokenKind::Semicolon) {
                lexer_.next();
            }
            report.keptCounts.add(KeptReason::BlockCopied);
            if (options_.listKept) {
                KeptAssignment kept;
                kept.line = static_cast<std::uint32_t>(first.line + 1);
                kept.reason = KeptReason::BlockCopied;
                kept.copiedBecause = because;
                kept.target = store_.copy(lexer_.text(first.begin, targetEnd));
                report.kept.push_back(kept);
            }
        }
    }

    bool finish(BlockOutcome outcome, std::size_t line) {
        block_.report.outcomeLine = line + 1;
        return finishAt(outcome);
    }

    bool finishAt(BlockOutcome outcome) {
        if (lexer_.truncated() && lexer_.lastTaken() != Keyword::EndDataBlock) {
            return false; // the piece ended before the block did
        }
        block_.report.outcome = outcome;
        if (!block_.typedBy.empty()) {
            block_.report.typedBy = std::string(block_.typedBy);
        }
        listener_.blockRead(block_.report);
        return true;
    }

    // "TITLE = ...", "VERSION : 0.1": a header word first on its line, then "=" or ":".
    bool isHeaderLine(const Token& token) const {
        if (!token.firstOnLine || token.kind != TokenKind::Word ||
            !isHeaderLineWord(lexer_.text(token))) {
            return false;
        }
        const Token& next = lexer_.peek();
        return next.line == token.line &&
               (next.kind == TokenKind::Colon || next.kind == TokenKind::Assign ||
                (next.kind == TokenKind::Other && lexer_.text(next) == "="));
    }

    Lexer lexer_;
    Block block_;
    DeclarationReader declarations_;
    AssignmentReader assignments_;
    TextStore& store_;
    BlockListener& listener_;
    Options options_;
    bool hasDeclarations_ = false; // the block's declaration section was read and closed
};

BlockReader::BlockReader(const Options& options, TextStore& store, BlockListener& listener)
    : impl_(std::make_unique<Impl>(options, store, listener)) {}

BlockReader::~BlockReader() = default;

ReadStop BlockReader::read(std::string_view text, const LexerStart& start, bool moreToCome) {
    return impl_->readText(text, start, moreToCome);
}

ReadStop readBlocks(std::string_view text, const Options& options, TextStore& store,
                    BlockListener& listener, const LexerStart& start, bool moreToCome) {
    return BlockReader(options, store, listener).read(text, start, moreToCome);
}

} // namespace datablock
