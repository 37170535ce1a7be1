#include "settings.h"

namespace workbench {

std::optional<SettingValue> MemorySettingsStore::value(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MemorySettingsStore::setValue(std::string_view key, const SettingValue& value) {
    values.insert_or_assign(std::string(key), value);
}

} // namespace workbench
