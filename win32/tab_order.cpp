#include "tab_order.h"

#include "control_ids.h"
#include "window_design.h"

#include <algorithm>

namespace tab_order {

const std::vector<int>& ids() {
    static const std::vector<int> order = [] {
        std::vector<int> result;
        for (std::string_view name : workbench::design::tabOrder) {
            result.push_back(control_id::idOf(name));
        }
        return result;
    }();
    return order;
}

void moveFocus(HWND window, bool backwards) {
    const std::vector<int>& order = ids();
    const auto at = std::find(order.begin(), order.end(), GetDlgCtrlID(GetFocus()));
    std::size_t next = 0;
    if (at != order.end()) {
        const auto index = static_cast<std::size_t>(at - order.begin());
        next = backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
    }
    HWND target = GetDlgItem(window, order[next]);
    SetFocus(target);
    // The focus shows as it does after Tab in a dialog.
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    if (order[next] == control_id::Memo1 || order[next] == control_id::Memo2) {
        SendMessageW(target, EM_SETSEL, 0, -1);
    }
}

} // namespace tab_order
