#include "block_values.h"

#include "assignment_reader.h"
#include "text_store.h"

#include <algorithm>
#include <limits>

namespace datablock {

namespace {

std::uint32_t lineNumber(std::size_t index) {
    return static_cast<std::uint32_t>(index + 1);
}

std::uint32_t saturated(std::uint64_t count) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

bool takesValue(const Declaration& declaration) {
    return declaration.declared && declaration.form == DeclarationForm::Eligible &&
           declaration.duplicateLine == none && !declaration.inArrayOfStructures &&
           declaration.lastStatement != none && declaration.valueUsable;
}

// The elements assigned to one array, in statement order, and what comes of them.
class ArrayValues {
  public:
    ArrayValues(Block& block, Declaration& array, std::span<const ElementValue> elements)
        : block_(block), array_(array), elements_(elements) {}

    // Works out whether every element is assigned; marks the statements of elements that a
    // later statement assigns again.
    void count() {
        const std::uint64_t size = array_.elements;
        if (size <= elements_.size()) {
            // Every element may be assigned: collect the last value of each by its index.
            last_.assign(static_cast<std::size_t>(size), none);
            for (std::uint32_t i = 0; i < elements_.size(); ++i) {
                std::uint32_t& slot = last_[static_cast<std::size_t>(elements_[i].index)];
                if (slot != none) {
                    block_.statements[elements_[slot].statement].superseded = true;
                } else {
                    ++array_.elementsAssigned;
                }
                slot = i;
            }
            return;
        }
        // Fewer assignments than elements: only count the elements they name, each once.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
        order.reserve(elements_.size());
        for (std::uint32_t i = 0; i < elements_.size(); ++i) {
            order.emplace_back(elements_[i].index, i);
        }
        std::sort(order.begin(), order.end());
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i + 1 < order.size() && order[i + 1].first == order[i].first) {
                block_.statements[elements_[order[i].second].statement].superseded = true;
            } else {
                ++array_.elementsAssigned;
            }
        }
    }

    // Whether the array takes the list of its elements' values.
    bool takesList() const {
        if (array_.elementsAssigned != array_.elements || array_.strayElement ||
            array_.listForm != DeclarationForm::Eligible) {
            return false;
        }
        for (std::uint32_t slot : last_) {
            if (!elements_[slot].readable || !elements_[slot].oneLine) {
                return false;
            }
        }
        return true;
    }

    // "v1, v2, ..., vn" in element order.
    void appendList(std::string& out, std::string_view text) const {
        for (std::size_t i = 0; i < last_.size(); ++i) {
            const ElementValue& element = elements_[last_[i]];
            if (i > 0) {
                out.append(", ");
            }
            out.append(text.substr(element.valueBegin, element.valueEnd - element.valueBegin));
        }
    }

    void markApplied() {
        for (const ElementValue& element : elements_) {
            block_.statements[element.statement].applied = true;
        }
    }

    // Gives each element's statement the reason why it stays only in the assignment section.
    void explain() {
        const bool complete = array_.elementsAssigned == array_.elements;
        for (const ElementValue& element : elements_) {
            Statement& statement = block_.statements[element.statement];
            statement.kind = TargetKind::Kept;
            if (!element.readable) {
                statement.reason = KeptReason::NotAnAssignment;
            } else if (!complete) {
                statement.reason = KeptReason::ElementMissing;
            } else if (array_.listForm != DeclarationForm::Eligible) {
                statement.reason = KeptReason::ExcludedDeclaration;
            } else if (!element.oneLine) {
                statement.reason = KeptReason::ValueSpansLines;
            } else {
                statement.reason = KeptReason::ArrayKeptWhole;
            }
        }
    }

  private:
    Block& block_;
    Declaration& array_;
    std::span<const ElementValue> elements_;
    std::vector<std::uint32_t> last_; // per element, its last value in elements_
};

// The elements of `block.elements` sorted by array, keeping statement order within each.
std::vector<ElementValue> elementsByArray(const Block& block) {
    std::vector<std::uint32_t> start(block.declarations.size() + 1, 0);
    for (const ElementValue& element : block.elements) {
        ++start[element.array + 1];
    }
    for (std::size_t i = 1; i < start.size(); ++i) {
        start[i] += start[i - 1];
    }
    std::vector<ElementValue> sorted(block.elements.size());
    for (const ElementValue& element : block.elements) {
        sorted[start[element.array]++] = element;
    }
    return sorted;
}

// Why a plain assignment, or one of a member by its path, the last of its name, was not
// applied.
void explainNamed(const Declaration& declaration, KeptAssignment& kept) {
    if (!declaration.declared) {
        kept.reason = KeptReason::NoDeclaration;
    } else if (declaration.duplicateLine != none) {
        kept.reason = KeptReason::DuplicateDeclaration;
    } else if (declaration.form != DeclarationForm::Eligible) {
        kept.reason = KeptReason::ExcludedDeclaration;
        kept.form = declaration.form;
    } else {
        kept.reason = KeptReason::ValueSpansLines;
    }
}

// The details a reason names: the declaration's lines, an array's counts.
void addDetails(const Declaration& declaration, KeptAssignment& kept) {
    switch (kept.reason) {
    case KeptReason::DuplicateDeclaration:
        kept.declarationLine = lineNumber(declaration.line);
        kept.otherLine = lineNumber(declaration.duplicateLine);
        break;
    case KeptReason::ExcludedDeclaration:
        kept.declarationLine = lineNumber(declaration.line);
        break;
    case KeptReason::ElementMissing:
        kept.elementsAssigned = saturated(declaration.elementsAssigned);
        kept.elements = saturated(declaration.elements);
        break;
    default:
        break;
    }
}

void rewrite(const Declaration& declaration, std::string_view value, std::string_view text,
             TextStore& store, std::vector<Rewrite>& rewrites, std::string& line) {
    line.clear();
    appendWithInitialValue(
        line, text.substr(declaration.lineBegin, declaration.lineEnd - declaration.lineBegin),
        declaration.span, value);
    rewrites.push_back(
        {declaration.rewriteLine, declaration.lineBegin, declaration.lineEnd, store.copy(line)});
}

void listKept(Block& block, std::string_view text, TextStore& store, bool list) {
    std::vector<KeptAssignment>& kept = block.report.kept;
    for (std::size_t i = 0; i < block.statements.size(); ++i) {
        const Statement& statement = block.statements[i];
        if (statement.applied || statement.superseded) {
            continue;
        }
        const Declaration* declaration =
            statement.declaration == none ? nullptr : &block.declarations[statement.declaration];
        if (statement.kind != TargetKind::Kept && declaration != nullptr &&
            declaration->lastStatement != i) {
            continue; // a later assignment of the same name wins
        }
        KeptAssignment entry;
        entry.line = lineNumber(statement.line);
        if (statement.kind == TargetKind::Plain) {
            explainNamed(*declaration, entry);
        } else {
            entry.reason = keptReasonOf(statement);
        }
        if (statement.kind == TargetKind::Swallowed) {
            entry.otherLine = lineNumber(statement.swallowedBy);
        } else if (statement.kind == TargetKind::Kept && declaration != nullptr &&
                   entry.reason == KeptReason::ExcludedDeclaration) {
            entry.form = declaration->listForm; // an array whose list cannot be written
        }
        block.report.keptCounts.add(entry.reason);
        if (!list) {
            continue;
        }
        if (declaration != nullptr) {
            addDetails(*declaration, entry);
        }
        entry.target = store.copy(
            text.substr(statement.targetBegin, statement.targetEnd - statement.targetBegin));
        kept.push_back(entry);
    }
}

} // namespace

void applyValues(Block& block, std::string_view text, bool listKept, TextStore& store,
                 std::vector<Rewrite>& rewrites) {
    // Arrays first: which of them take the list of their elements' values, in the order of
    // their declarations.
    std::vector<std::pair<std::uint32_t, std::string>> lists;
    if (!block.elements.empty()) {
        const std::vector<ElementValue> elements = elementsByArray(block);
        for (std::size_t begin = 0; begin < elements.size();) {
            const std::uint32_t id = elements[begin].array;
            std::size_t end = begin;
            while (end < elements.size() && elements[end].array == id) {
                ++end;
            }
            ArrayValues values(block, block.declarations[id],
                               std::span<const ElementValue>(elements).subspan(begin, end - begin));
            values.count();
            if (values.takesList()) {
                lists.emplace_back(id, std::string());
                values.appendList(lists.back().second, text);
                values.markApplied();
            } else {
                values.explain();
            }
            begin = end;
        }
    }

    // Then every declaration in text order, so that the rewritten lines come in line order.
    std::string line;
    auto list = lists.begin();
    for (std::size_t id = 0; id < block.declarations.size(); ++id) {
        const Declaration& declaration = block.declarations[id];
        if (list != lists.end() && list->first == id) {
            rewrite(declaration, list->second, text, store, rewrites, line);
            ++block.report.valuesApplied;
            ++list;
        } else if (takesValue(declaration)) {
            rewrite(
                declaration,
                text.substr(declaration.valueBegin, declaration.valueEnd - declaration.valueBegin),
                text, store, rewrites, line);
            block.statements[declaration.lastStatement].applied = true;
            ++block.report.valuesApplied;
        }
    }
    datablock::listKept(block, text, store, listKept);
}

} // namespace datablock
