// The workbench's settings in QSettings (the registry on Windows, a file on Linux).
#pragma once

#include "settings.h"

class QtSettingsStore : public workbench::SettingsStore {
  public:
    std::optional<workbench::SettingValue> value(std::string_view key) const override;
    void setValue(std::string_view key, const workbench::SettingValue& value) override;
};
