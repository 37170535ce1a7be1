#include "control_ids.h"

#include <array>
#include <utility>

namespace control_id {

int idOf(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 24> ids{{
        {"Label2", Label2},
        {"Label1", Label1},
        {"Button1", Button1},
        {"Label3", Label3},
        {"Label4", Label4},
        {"Button4", Button4},
        {"Memo1", Memo1},
        {"Memo2", Memo2},
        {"Button2", Button2},
        {"Button3", Button3},
        {"labSummary", labSummary},
        {"Open1", Open1},
        {"Save1", Save1},
        {"exit1", exit1},
        {"Report1", Report1},
        {"LineNumbers1", LineNumbers1},
        {"ZoomIn1", ZoomIn1},
        {"ZoomOut1", ZoomOut1},
        {"ZoomNormal1", ZoomNormal1},
        {"CarryAll1", CarryAll1},
        {"Helpnotes1", Helpnotes1},
        {"About2", About2},
        {"ProcessKey1", ProcessKey1},
        {"CopyKey1", CopyKey1},
    }};
    for (const auto& [known, id] : ids) {
        if (known == name) {
            return id;
        }
    }
    return 0;
}

} // namespace control_id
