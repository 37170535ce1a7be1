#include "block_values.h"

#include "text_store.h"

namespace datablock {

namespace {

bool takesValue(const Declaration& declaration) {
    return declaration.declared && declaration.parent == none &&
           declaration.form == DeclarationForm::Eligible && declaration.duplicateLine == none &&
           declaration.lastStatement != none && declaration.valueUsable;
}

std::uint32_t lineNumber(std::size_t index) {
    return static_cast<std::uint32_t>(index + 1);
}

// Why a plain assignment, the last of its name, was not applied.
void explainPlain(const Declaration& declaration, KeptAssignment& kept) {
    if (!declaration.declared) {
        kept.reason = KeptReason::NoDeclaration;
    } else if (declaration.duplicateLine != none) {
        kept.reason = KeptReason::DuplicateDeclaration;
        kept.declarationLine = lineNumber(declaration.line);
        kept.otherLine = lineNumber(declaration.duplicateLine);
    } else if (declaration.form != DeclarationForm::Eligible) {
        kept.reason = KeptReason::ExcludedDeclaration;
        kept.form = declaration.form;
        kept.declarationLine = lineNumber(declaration.line);
    } else {
        kept.reason = KeptReason::ValueSpansLines;
    }
}

} // namespace

void applyValues(Block& block, std::string_view text, TextStore& store,
                 std::vector<Rewrite>& rewrites) {
    std::string line;
    for (const Declaration& declaration : block.declarations) {
        if (!takesValue(declaration)) {
            continue;
        }
        line.clear();
        appendWithInitialValue(
            line, text.substr(declaration.lineBegin, declaration.lineEnd - declaration.lineBegin),
            declaration.span,
            text.substr(declaration.valueBegin, declaration.valueEnd - declaration.valueBegin));
        rewrites.push_back(
            {declaration.line, declaration.lineBegin, declaration.lineEnd, store.copy(line)});
        block.statements[declaration.lastStatement].applied = true;
        ++block.report.valuesApplied;
    }

    std::vector<KeptAssignment>& kept = block.report.kept;
    kept.reserve(block.statements.size() - block.report.valuesApplied);
    for (std::size_t i = 0; i < block.statements.size(); ++i) {
        const Statement& statement = block.statements[i];
        if (statement.applied) {
            continue;
        }
        const Declaration* declaration =
            statement.declaration == none ? nullptr : &block.declarations[statement.declaration];
        if (declaration != nullptr && declaration->lastStatement != i) {
            continue; // a later assignment of the same name wins
        }
        KeptAssignment entry;
        entry.line = static_cast<std::uint32_t>(statement.line + 1);
        entry.target = store.copy(
            text.substr(statement.targetBegin, statement.targetEnd - statement.targetBegin));
        switch (statement.kind) {
        case TargetKind::ArrayElement:
            entry.reason = KeptReason::ArrayElement;
            break;
        case TargetKind::StructureMember:
            entry.reason = KeptReason::StructureMember;
            break;
        case TargetKind::Unreadable:
            entry.reason = KeptReason::NotAnAssignment;
            break;
        case TargetKind::Swallowed:
            entry.reason = KeptReason::InBrokenStatement;
            entry.otherLine = lineNumber(statement.swallowedBy);
            break;
        case TargetKind::Plain:
            explainPlain(*declaration, entry);
            break;
        }
        kept.push_back(entry);
    }
}

} // namespace datablock
