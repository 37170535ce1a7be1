#include "block_values.h"

#include "ascii.h"
#include "assignment_reader.h"
#include "reader_support.h"
#include "text_store.h"
#include "value_compare.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

    // The element at `index`, in element order, that takeList() found assigned.
    const ElementValue& last(std::size_t index) const { return elements_[last_[index]]; }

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

// A member's name as a path shows it: in quotes when it is not a plain name.
void appendName(std::string& out, std::string_view name) {
    bool plain = !name.empty() && !ascii::isDigit(name[0]);
    for (char c : name) {
        plain = plain && ascii::isNameByte(c);
    }
    if (plain) {
        out.append(name);
    } else {
        out += '"';
        out.append(name);
        out += '"';
    }
}

// The type at the end of a declaration's head, "Name : STRING  [16 ]" or the element type
// alone on its line: STRING with its length, or the last word.
std::string_view typeAtEnd(std::string_view head) {
    std::size_t end = head.size();
    std::size_t begin = end;
    if (end > 0 && head[end - 1] == ']') {
        const std::size_t open = head.rfind('[');
        if (open == std::string_view::npos) {
            return {};
        }
        begin = open;
        while (begin > 0 && ascii::isBlank(head[begin - 1])) {
            --begin;
        }
    }
    while (begin > 0 && ascii::isNameByte(head[begin - 1])) {
        --begin;
    }
    return head.substr(begin, end - begin);
}

std::string_view trimmedValue(std::string_view text) {
    const std::size_t begin = ascii::skipBlanks(text, 0);
    std::size_t end = text.size();
    while (end > begin && ascii::isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Compares the values a block's declarations take with their initial values, and finds the
// members that no statement assigns.
class ValueComparer {
  public:
    ValueComparer(Block& block, std::string_view text, TextStore& store, bool listAll)
        : block_(block), text_(text), store_(store), listAll_(listAll) {}

    void plainValue(std::uint32_t id, std::string_view after) {
        const Declaration& declaration = block_.declarations[id];
        const std::string_view type = typeOf(declaration);
        const std::string_view before = initialValueOf(declaration);
        const ValueComparison comparison = compareValue(typeNamed(type), before, after);
        AppliedValue value;
        value.changes = comparison.changes;
        value.compared = comparison.compared;
        value.fit = comparison.fit;
        count(value);
        if (!listAll_ && !value.changes && value.compared && value.fit == ValueFit::Fits) {
            return; // only what would change, or what is worth a word, unless all is listed
        }
        value.path = store_.copy(pathOf(id));
        value.type = store_.copy(type);
        value.before = store_.copy(before);
        value.after = store_.copy(after);
        value.line = lineNumber(declaration.line);
        if (const std::uint32_t last = block_.lastStatementOf(id); last != none) {
            value.assignmentLine = lineNumber(block_.statements[last].line);
        }
        block_.report.applied.push_back(value);
    }

    void arrayValue(std::uint32_t id, const ArrayShape& array, const ArrayValues& values,
                    std::string_view list) {
        const Declaration& declaration = block_.declarations[id];
        const std::string_view elementText = typeOf(declaration);
        const DeclaredType elementType = typeNamed(elementText);
        AppliedValue whole;
        whole.path = store_.copy(pathOf(id));
        std::string type = "ARRAY [";
        for (std::uint32_t d = 0; d < array.dimensions; ++d) {
            const Bounds& bounds = block_.bounds[array.firstBounds + d];
            type += d > 0 ? ", " : "";
            type += std::to_string(bounds.low) + ".." + std::to_string(bounds.high);
        }
        type += "] OF ";
        type.append(elementText);
        whole.type = store_.copy(type);
        whole.before = store_.copy(initialValueOf(declaration));
        whole.after = store_.copy(list);
        whole.line = lineNumber(array.rewriteLine);
        const bool listReadable = expandInitialList(whole.before, array.elements, befores_);
        const std::size_t wholeAt = block_.report.applied.size();
        block_.report.applied.push_back(whole);
        // The whole array changes when an element does; an unreadable list compares by text.
        bool changes = !listReadable && trimmedValue(whole.before) != trimmedValue(list);
        bool compared = listReadable;
        ValueFit fit = ValueFit::Fits;
        std::uint32_t listed = 0;
        for (std::size_t i = 0; i < array.elements; ++i) {
            const ElementValue& element = values.last(i);
            const std::string_view after = text_.substr(element.valueBegin, element.valueSize);
            const std::string_view before =
                listReadable && i < befores_.size() ? befores_[i] : std::string_view();
            const ValueComparison comparison = compareValue(elementType, before, after);
            const bool elementChanges = listReadable && comparison.changes;
            const bool elementCompared = listReadable && comparison.compared;
            changes = changes || elementChanges;
            compared = compared && elementCompared;
            if (fit == ValueFit::Fits) {
                fit = comparison.fit;
            }
            // With a list that cannot be read, the array as a whole says so.
            if (!listAll_ && !elementChanges && (elementCompared || !listReadable) &&
                comparison.fit == ValueFit::Fits) {
                continue;
            }
            AppliedValue value;
            value.path = store_.copy(elementPath(whole.path, array, i));
            value.type = store_.copy(elementText);
            value.before = store_.copy(before);
            value.after = store_.copy(after);
            value.line = whole.line;
            if (element.statement != none) {
                value.assignmentLine = lineNumber(block_.statements[element.statement].line);
            }
            value.element = true;
            value.changes = elementChanges;
            value.compared = elementCompared;
            value.fit = comparison.fit;
            block_.report.applied.push_back(value);
            ++listed;
        }
        if (!listAll_ && !changes && compared && fit == ValueFit::Fits) {
            block_.report.applied.pop_back(); // as a plain value that stays: not listed
            count(AppliedValue{});
            return;
        }
        AppliedValue& entry = block_.report.applied[wholeAt];
        entry.changes = changes;
        entry.compared = compared;
        entry.fit = fit;
        entry.elements = listed;
        count(entry);
    }

    // Every member that no statement names, in line order.
    void findUnassigned(bool carrying) {
        for (std::uint32_t id = 0; id < block_.declarations.size(); ++id) {
            const Declaration& declaration = block_.declarations[id];
            if (!declaration.declared || !declaration.firstOfName || declaration.assigned ||
                declaration.touched || declaration.inArrayOfStructures) {
                continue;
            }
            if (declaration.form == DeclarationForm::Array &&
                block_.arrays[declaration.array].elementCount > 0) {
                continue;
            }
            if (declaration.form == DeclarationForm::Structure && carrying) {
                continue; // its members are found one by one
            }
            block_.report.unassigned.push_back(
                {store_.copy(pathOf(id)), lineNumber(declaration.line)});
        }
    }

  private:
    // declaredType(), remembering the last answer: members of one type mostly follow one
    // another.
    DeclaredType typeNamed(std::string_view text) {
        if (text != lastTypeText_) {
            lastTypeText_ = text;
            lastType_ = declaredType(text);
        }
        return lastType_;
    }

    void count(const AppliedValue& value) {
        BlockReport& report = block_.report;
        report.valuesChanged += value.changes ? 1 : 0;
        report.valuesNotCompared += value.compared ? 0 : 1;
        report.valuesNotFitting += value.fit != ValueFit::Fits ? 1 : 0;
    }

    std::string_view headOf(const Declaration& declaration) const {
        return text_.substr(declaration.lineBegin + declaration.span.nameBegin,
                            declaration.span.typeEnd - declaration.span.nameBegin);
    }

    std::string_view typeOf(const Declaration& declaration) const {
        return typeAtEnd(headOf(declaration));
    }

    // What stands after ":=" in the declaration, or nothing.
    std::string_view initialValueOf(const Declaration& declaration) const {
        const std::string_view tail =
            text_.substr(declaration.lineBegin + declaration.span.typeEnd,
                         declaration.span.semicolonEnd - 1 - declaration.span.typeEnd);
        const std::size_t i = ascii::skipBlanks(tail, 0);
        if (tail.substr(i, 2) != ":=") {
            return {};
        }
        return trimmedValue(tail.substr(i + 2));
    }

    std::string pathOf(std::uint32_t id) const {
        if (block_.declarations[id].parent == none) {
            std::string path;
            appendName(path, block_.declarations[id].name);
            return path;
        }
        // The names from the top level down.
        std::vector<std::uint32_t> chain;
        for (std::uint32_t at = id; at != none && at < block_.declarations.size();
             at = block_.declarations[at].parent) {
            chain.push_back(at);
        }
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            path += path.empty() ? "" : ".";
            appendName(path, block_.declarations[*it].name);
        }
        return path;
    }

    std::string elementPath(std::string_view array, const ArrayShape& shape,
                            std::uint64_t index) const {
        std::vector<std::int64_t> indices(shape.dimensions);
        for (std::uint32_t d = shape.dimensions; d-- > 0;) {
            const Bounds& bounds = block_.bounds[shape.firstBounds + d];
            const auto length = static_cast<std::uint64_t>(bounds.high - bounds.low) + 1;
            indices[d] = bounds.low + static_cast<std::int64_t>(index % length);
            index /= length;
        }
        std::string path(array);
        path += '[';
        for (std::size_t d = 0; d < indices.size(); ++d) {
            path += d > 0 ? "," : "";
            path += std::to_string(indices[d]);
        }
        path += ']';
        return path;
    }

    Block& block_;
    std::string_view text_;
    TextStore& store_;
    bool listAll_;
    std::vector<std::string_view> befores_;
    std::string_view lastTypeText_;
    DeclaredType lastType_;
};

} // namespace

void applyValues(Block& block, std::string_view text, const Options& options, TextStore& store,
                 BlockListener& listener) {
    const bool listKept = options.listKept;
    std::optional<ValueComparer> comparer;
    if (options.compareValues) {
        comparer.emplace(block, text, store, listKept);
    }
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
                if (comparer) {
                    comparer->arrayValue(static_cast<std::uint32_t>(id), *array, values, list);
                }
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
            if (comparer) {
                comparer->plainValue(static_cast<std::uint32_t>(id),
                                     text.substr(declaration.valueBegin, declaration.valueSize));
            }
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
    if (comparer) {
        comparer->findUnassigned(options.carryArraysAndStructures);
    }
}

} // namespace datablock
