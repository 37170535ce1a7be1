// The workbench's settings in QSettings (the registry on Windows, a file on Linux).
#pragma once

#include "settings.h"

#include <QSettings>
#include <QString>

// Opening the store also points Qt's own settings of this user (those of Qt's file dialog:
// the folders it visited, its view) at the folder of the store's file, so that everything the
// window writes lives in one folder, which removing resets.
class QtSettingsStore : public workbench::SettingsStore {
  public:
    QtSettingsStore();

    // The file (on Windows, the registry key) that the settings are kept in.
    const QString& location() const { return file; }

    std::optional<workbench::SettingValue> value(std::string_view key) const override;
    void setValue(std::string_view key, const workbench::SettingValue& value) override;

  private:
    QString file;
    QSettings::Format format;
};
