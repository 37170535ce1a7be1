// The window's settings in an INI file, %APPDATA%\Vardimo\vardimo.ini, section [Vardimo]:
// switches as true or false, texts as they are, lists as numbered keys (recentFiles1, ...).
// The file is UTF-16, so that any file name survives whatever the ANSI code page.
#pragma once

#include "settings.h"

#include <string>

class IniSettingsStore : public workbench::SettingsStore {
  public:
    // The store in the given file; its folder is made when a value is first written.
    explicit IniSettingsStore(std::wstring path);
    // %APPDATA%\Vardimo\vardimo.ini.
    static std::wstring defaultPath();

    std::optional<workbench::SettingValue> value(std::string_view key) const override;
    void setValue(std::string_view key, const workbench::SettingValue& value) override;

    const std::wstring& path() const { return file; }

  private:
    std::optional<std::wstring> read(const std::wstring& key) const;
    void write(const std::wstring& key, const std::wstring* value);
    void makeFile();

    std::wstring file;
};
