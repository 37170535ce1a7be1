// Small rules the parts of the block reader share.
#pragma once

#include "ascii.h"
#include "lexer.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace datablock {

// A token after which a data block cannot go on: the end of the text, or the start of
// another block.
inline bool startsAnotherBlock(const Token& token) {
    return token.kind == TokenKind::End || token.keyword == Keyword::DataBlock ||
           token.keyword == Keyword::OtherBlock;
}

// A token that can name a member: a word that is no keyword of the sections, or a quoted
// name ("Set-Point").
inline bool isMemberName(const Token& token) {
    return token.kind == TokenKind::QuotedName ||
           (token.kind == TokenKind::Word &&
            (token.keyword == Keyword::None || token.keyword == Keyword::VarQualifier));
}

// A member's name as names compare: a quoted name without its quotes, so that "Speed" and
// Speed name the same member.
inline std::string_view nameKey(const Lexer& lexer, const Token& token) {
    std::string_view name = lexer.text(token);
    if (token.kind == TokenKind::QuotedName && !name.empty()) {
        name.remove_prefix(1);
        if (!token.cutOff && !name.empty()) {
            name.remove_suffix(1);
        }
    }
    return name;
}

// An integer literal with its optional sign, "-3", "12"; false unless `digits` are decimal
// digits whose value fits.
inline bool parseInteger(std::string_view sign, std::string_view digits, std::int64_t& value) {
    for (char c : digits) {
        if (!ascii::isDigit(c)) {
            return false;
        }
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc{} || end != digits.data() + digits.size() ||
        magnitude > static_cast<std::uint64_t>(INT64_MAX)) {
        return false;
    }
    value =
        sign == "-" ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

// The offset where the line holding `offset` begins.
inline std::size_t lineBeginOf(std::string_view text, std::size_t offset) {
    const std::size_t lineBreak = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    return offset == 0 || lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
}

// The offset of the line break that ends the line holding `offset`, or the text's end.
inline std::size_t lineEndOf(std::string_view text, std::size_t offset) {
    const std::size_t lineBreak = text.find('\n', offset);
    return lineBreak == std::string_view::npos ? text.size() : lineBreak;
}

} // namespace datablock
