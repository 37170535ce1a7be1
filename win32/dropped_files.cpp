#include "dropped_files.h"

#include "text.h"

std::optional<std::string> firstDroppedFile(HDROP drop) {
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    const UINT got = DragQueryFileW(drop, 0, path.data(), length + 1);
    DragFinish(drop);
    path.resize(got);
    return got > 0 ? std::optional<std::string>(text::utf8(path)) : std::nullopt;
}
