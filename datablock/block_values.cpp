#include "block_values.h"

#include "ascii.h"
#include "assignment_reader.h"
#include "reader_support.h"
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
           !declaration.duplicated && !declaration.inArrayOfStructures && declaration.assigned &&
           declaration.valueUsable;
}

// The elements assigned to one array, in statement order: a run of Block::elements, or of
// the same sorted by array.
class ElementRun {
  public:
    ElementRun(ChunkedVector<ElementValue>& elements, std::vector<ElementValue>* sorted,
               std::uint32_t first, std::uint32_t count)
        : elements_(elements), sorted_(sorted), first_(first), count_(count) {}

    std::uint32_t size() const { return count_; }
    ElementValue& operator[](std::size_t i) const {
        return sorted_ != nullptr ? (*sorted_)[first_ + i] : elements_[first_ + i];
    }

  private:
    ChunkedVector<ElementValue>& elements_;
    std::vector<ElementValue>* sorted_;
    std::uint32_t first_;
    std::uint32_t count_;
};

// The elements assigned to one array, in statement order, and what comes of them.
class ArrayValues {
  public:
    ArrayValues(Block& block, ArrayShape& array, const ElementRun& elements)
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
                    supersede(elements_[slot]);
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
                supersede(elements_[order[i].second]);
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

    // Whether the list opens with "[": unbracketed, it would be read again as TIA Portal's
    // bracketed form, and processing the output again would bracket it once more.
    bool opensWithBracket(std::string_view text) const {
        return !last_.empty() && text[elements_[last_.front()].valueBegin] == '[';
    }

    // "v1, v2, ..., vn" in element order, in brackets when `bracketed`.
    void appendList(std::string& out, std::string_view text, bool bracketed) const {
        if (bracketed) {
            out.push_back('[');
        }
        for (std::size_t i = 0; i < last_.size(); ++i) {
            const ElementValue& element = elements_[last_[i]];
            if (i > 0) {
                out.append(", ");
            }
            out.append(text.substr(element.valueBegin, element.valueSize));
        }
        if (bracketed) {
            out.push_back(']');
        }
    }

    void markApplied() {
        for (std::uint32_t i = 0; i < elements_.size(); ++i) {
            if (elements_[i].statement != none) {
                block_.statements[elements_[i].statement].applied = true;
            }
        }
    }

    // Gives each element's statement the reason why it stays only in the assignment section;
    // without statements, counts the reasons of the elements that no later one supersedes.
    void explain() {
        const bool complete = array_.elementsAssigned == array_.elements;
        for (std::uint32_t i = 0; i < elements_.size(); ++i) {
            const ElementValue& element = elements_[i];
            KeptReason reason = KeptReason::ArrayKeptWhole;
            if (!element.readable) {
                reason = KeptReason::NotAnAssignment;
            } else if (!complete) {
                reason = KeptReason::ElementMissing;
            } else if (array_.listForm != DeclarationForm::Eligible) {
                reason = KeptReason::ExcludedDeclaration;
            } else if (!element.oneLine) {
                reason = KeptReason::ValueSpansLines;
            }
            if (element.statement != none) {
                Statement& statement = block_.statements[element.statement];
                statement.kind = TargetKind::Kept;
                statement.reason = reason;
            } else if (!element.superseded) {
                block_.report.keptCounts.add(reason);
            }
        }
    }

  private:
    void supersede(ElementValue& element) {
        element.superseded = true;
        if (element.statement != none) {
            block_.statements[element.statement].superseded = true;
        }
    }

    Block& block_;
    ArrayShape& array_;
    const ElementRun& elements_;
    std::vector<std::uint32_t> last_; // per element, its last value in elements_
};

// Whether the declaration's own initial value opens with "[", as in TIA Portal's
// "Array[1..3] of Int := [1, 2, 3];". Only blanks and tokens stand between its type and its
// ";": a comment there keeps the declaration as it is.
bool initialValueInBrackets(const Declaration& declaration, std::string_view text) {
    const std::string_view tail =
        text.substr(declaration.lineBegin + declaration.span.typeEnd,
                    declaration.span.semicolonEnd - declaration.span.typeEnd);
    std::size_t i = ascii::skipBlanks(tail, 0);
    if (tail.substr(i, 2) != ":=") {
        return false;
    }
    i = ascii::skipBlanks(tail, i + 2);
    return i < tail.size() && tail[i] == '[';
}

// Gives each array the run of `elements` that holds its elements, in statement order.
// Exports assign an array in one run of statements, and then the runs are those of
// block.elements itself; otherwise `sorted` takes the elements sorted by array, and true is
// returned.
bool groupByArray(Block& block, std::vector<ElementValue>& sorted) {
    bool inRuns = true;
    for (std::uint32_t i = 0; i < block.elements.size(); ++i) {
        ArrayShape& array = block.arrays[block.declarations[block.elements[i].array].array];
        if (array.elementCount == 0) {
            array.firstElement = i;
        } else if (array.firstElement + array.elementCount != i) {
            inRuns = false;
        }
        ++array.elementCount;
    }
    if (inRuns) {
        return false;
    }
    // A counting sort by array, stable, so each array's elements keep their order.
    std::vector<std::uint32_t> next(block.arrays.size(), 0);
    std::uint32_t first = 0;
    for (std::size_t id = 0; id < block.arrays.size(); ++id) {
        ArrayShape& array = block.arrays[id];
        array.firstElement = first;
        next[id] = first;
        first += array.elementCount;
    }
    sorted.resize(block.elements.size());
    for (std::size_t i = 0; i < block.elements.size(); ++i) {
        const ElementValue& element = block.elements[i];
        sorted[next[block.declarations[element.array].array]++] = element;
    }
    return true;
}

// Why a plain assignment, or one of a member by its path, the last of its name, was not
// applied.
void explainNamed(const Declaration& declaration, KeptAssignment& kept) {
    if (!declaration.declared) {
        kept.reason = KeptReason::NoDeclaration;
    } else if (declaration.duplicated) {
        kept.reason = KeptReason::DuplicateDeclaration;
    } else if (declaration.form != DeclarationForm::Eligible) {
        kept.reason = KeptReason::ExcludedDeclaration;
        kept.form = declaration.form;
    } else {
        kept.reason = KeptReason::ValueSpansLines;
    }
}

// The details a reason names: the declaration's lines, an array's counts.
void addDetails(const Block& block, std::uint32_t id, KeptAssignment& kept) {
    const Declaration& declaration = block.declarations[id];
    switch (kept.reason) {
    case KeptReason::DuplicateDeclaration:
        kept.declarationLine = lineNumber(declaration.line);
        kept.otherLine = lineNumber(block.duplicateLineOf(id));
        break;
    case KeptReason::ExcludedDeclaration:
        kept.declarationLine = lineNumber(declaration.line);
        break;
    case KeptReason::ElementMissing: {
        const ArrayShape& array = block.arrays[declaration.array];
        kept.elementsAssigned = saturated(array.elementsAssigned);
        kept.elements = saturated(array.elements);
        break;
    }
    default:
        break;
    }
}

void rewrite(const Declaration& declaration, std::uint32_t lineIndex, std::string_view value,
             std::string_view text, BlockListener& listener, std::string& line) {
    // Only the line's start changes: what follows the ";" (mostly a comment) goes out from
    // the text as it stands, so the line's end need not be looked for.
    line.clear();
    const std::size_t rest = appendHeadWithInitialValue(line, text.substr(declaration.lineBegin),
                                                        declaration.span.wide(), value);
    listener.lineRewritten({lineIndex, declaration.lineBegin, declaration.lineBegin + rest, line});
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
            block.lastStatementOf(statement.declaration) != i) {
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
            // an array whose list cannot be written
            entry.form = declaration->array != none ? block.arrays[declaration->array].listForm
                                                    : DeclarationForm::SpansLines;
        }
        block.report.keptCounts.add(entry.reason);
        if (!list) {
            continue;
        }
        if (declaration != nullptr) {
            addDetails(block, statement.declaration, entry);
        }
        entry.target = store.copy(
            text.substr(statement.targetBegin, statement.targetEnd - statement.targetBegin));
        kept.push_back(entry);
    }
}

} // namespace

void applyValues(Block& block, std::string_view text, bool listKept, TextStore& store,
                 BlockListener& listener) {
    std::vector<ElementValue> sorted;
    std::vector<ElementValue>* const grouped = groupByArray(block, sorted) ? &sorted : nullptr;

    // Every declaration in text order, so that the rewritten lines come in line order.
    std::string line;
    std::string list;
    for (std::size_t id = 0; id < block.declarations.size(); ++id) {
        Declaration& declaration = block.declarations[id];
        ArrayShape* const array =
            declaration.form == DeclarationForm::Array ? &block.arrays[declaration.array] : nullptr;
        if (array != nullptr && array->elementCount > 0) {
            const ElementRun run(block.elements, grouped, array->firstElement, array->elementCount);
            ArrayValues values(block, *array, run);
            values.count();
            if (values.takesList()) {
                list.clear();
                values.appendList(list, text,
                                  block.bracketedLists ||
                                      initialValueInBrackets(declaration, text) ||
                                      values.opensWithBracket(text));
                values.markApplied();
                rewrite(declaration, array->rewriteLine, list, text, listener, line);
                ++block.report.valuesApplied;
            } else {
                values.explain();
            }
        } else if (takesValue(declaration)) {
            rewrite(declaration, declaration.line,
                    text.substr(declaration.valueBegin, declaration.valueSize), text, listener,
                    line);
            if (const std::uint32_t last = block.lastStatementOf(static_cast<std::uint32_t>(id));
                last != none) {
                block.statements[last].applied = true;
            }
            ++block.report.valuesApplied;
            continue;
        }
        if (!listKept && declaration.assigned) {
            // Its last assignment by name stays in BEGIN; without a list, no statement was
            // kept for it, and only its reason is counted.
            KeptAssignment kept;
            if (declaration.lastUnreadable) {
                kept.reason = KeptReason::NotAnAssignment;
            } else {
                explainNamed(declaration, kept);
            }
            block.report.keptCounts.add(kept.reason);
        }
    }
    datablock::listKept(block, text, store, listKept);
}

} // namespace datablock
