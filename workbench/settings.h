// The settings the window keeps between runs: each key with its type and its default in one
// table, read and written through a store (QSettings, the registry, or memory in the tests).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace workbench {

using SettingValue = std::variant<bool, std::string, std::vector<std::string>>;

// Where the settings live. A value of the wrong type counts as missing.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual std::optional<SettingValue> value(std::string_view key) const = 0;
    virtual void setValue(std::string_view key, const SettingValue& value) = 0;
};

// A store that forgets everything when it goes: for the tests.
class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<SettingValue> value(std::string_view key) const override;
    void setValue(std::string_view key, const SettingValue& value) override;

  private:
    std::map<std::string, SettingValue, std::less<>> values;
};

template <typename T> struct SettingKey {
    std::string_view name;
    T (*defaultValue)();
};

namespace settings {

// The table of keys.
inline const SettingKey<bool> lineNumbers{"lineNumbers", [] { return true; }};
inline const SettingKey<bool> carryAll{"carryArraysAndStructures", [] { return false; }};
inline const SettingKey<std::string> lastFolder{"lastFolder", [] { return std::string(); }};
inline const SettingKey<std::vector<std::string>> recentFiles{
    "recentFiles", [] { return std::vector<std::string>(); }};

// How many files File > Recent files keeps.
inline constexpr std::size_t recentFileCount = 5;

} // namespace settings

// Typed access to a store.
class Settings {
  public:
    explicit Settings(SettingsStore& store) : store(store) {}

    template <typename T> T get(const SettingKey<T>& key) const {
        if (const std::optional<SettingValue> stored = store.value(key.name)) {
            if (const T* value = std::get_if<T>(&*stored)) {
                return *value;
            }
        }
        return key.defaultValue();
    }
    template <typename T> void set(const SettingKey<T>& key, const T& value) {
        store.setValue(key.name, SettingValue(value));
    }

  private:
    SettingsStore& store;
};

} // namespace workbench
