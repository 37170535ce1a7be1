#include "value_compare.h"

#include "ascii.h"

#include <array>

namespace datablock {

namespace {

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && ascii::isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && ascii::isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The items of a list, split at the commas outside quotes and parentheses; false when a
// quote or a parenthesis does not close.
bool splitItems(std::string_view list, std::vector<std::string_view>& items) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '\'') {
            // "$'" does not close a string
            for (++i; i < list.size() && list[i] != '\''; ++i) {
                i += list[i] == '$' ? 1 : 0;
            }
            if (i >= list.size()) {
                return false;
            }
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) {
                return false;
            }
        } else if (c == ',' && depth == 0) {
            items.push_back(trimmed(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    items.push_back(trimmed(list.substr(start)));
    return depth == 0;
}

bool expand(std::string_view list, std::uint64_t elements, std::vector<std::string_view>& out,
            int depth) {
    std::vector<std::string_view> items;
    if (depth > 8 || !splitItems(list, items)) {
        return false;
    }
    for (std::string_view item : items) {
        if (item.empty()) {
            return false;
        }
        // A repetition, `3 (0)` or `2(1, 2)`: a count, then the items it repeats in
        // parentheses.
        std::size_t digits = 0;
        while (digits < item.size() && ascii::isDigit(item[digits])) {
            ++digits;
        }
        const std::size_t open = ascii::skipBlanks(item, digits);
        if (digits > 0 && open < item.size() && item[open] == '(' && item.back() == ')') {
            if (digits > 12) {
                return false;
            }
            std::uint64_t count = 0;
            for (std::size_t i = 0; i < digits; ++i) {
                count = count * 10 + static_cast<unsigned>(item[i] - '0');
            }
            const std::string_view inner = item.substr(open + 1, item.size() - open - 2);
            const std::size_t first = out.size();
            if (count > 0 && !expand(inner, elements, out, depth + 1)) {
                return false;
            }
            const std::size_t once = out.size() - first;
            if (count > 0 && once > 0 && (count - 1) > (elements + 1) / once) {
                return false; // more than the array holds
            }
            for (std::uint64_t k = 1; k < count; ++k) {
                for (std::size_t i = 0; i < once; ++i) {
                    out.push_back(out[first + i]);
                }
            }
        } else {
            out.push_back(item);
        }
        if (out.size() > elements) {
            return false;
        }
    }
    return true;
}

} // namespace

ValueComparison compareValue(const DeclaredType& type, std::string_view before,
                             std::string_view after) {
    before = trimmed(before);
    after = trimmed(after);
    ValueComparison comparison;
    const TypedValue taken = readValue(type, after);
    comparison.fit = taken.fit;
    const TypedValue held = readValue(type, before.empty() ? defaultLiteral(type.type) : before);
    if (!taken.readable || !held.readable) {
        comparison.compared = false;
        comparison.changes = before != after;
        return comparison;
    }
    comparison.changes = !sameValue(type.type, held, taken);
    return comparison;
}

bool expandInitialList(std::string_view list, std::uint64_t elements,
                       std::vector<std::string_view>& out) {
    out.clear();
    list = trimmed(list);
    if (list.size() >= 2 && list.front() == '[' && list.back() == ']') {
        list = trimmed(list.substr(1, list.size() - 2));
    }
    if (list.empty()) {
        return true;
    }
    return expand(list, elements, out, 0);
}

} // namespace datablock
