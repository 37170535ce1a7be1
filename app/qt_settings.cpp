#include "qt_settings.h"

#include "qt_text.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

QString keyOf(std::string_view key) {
    return fromUtf8(key);
}

} // namespace

QtSettingsStore::QtSettingsStore() {
    const QSettings defaults;
    file = defaults.fileName();
    format = defaults.format();
    // Qt's file dialog keeps its history in "QtProject.conf", in the user's settings folder for
    // Qt's native format, whatever the default format is. Beside our own file it is found,
    // and removed, with it. On Windows both are registry keys, which no path moves.
    if (!QFileInfo(file).suffix().isEmpty()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QFileInfo(file).absolutePath());
    }
}

std::optional<workbench::SettingValue> QtSettingsStore::value(std::string_view key) const {
    const QVariant stored = QSettings(file, format).value(keyOf(key));
    if (!stored.isValid()) {
        return std::nullopt;
    }
    // QSettings keeps no types in an INI file: the key's type in the table decides.
    const auto& table = workbench::settings::recentFiles;
    if (key == table.name) {
        std::vector<std::string> list;
        for (const QString& entry : stored.toStringList()) {
            list.push_back(toUtf8(entry));
        }
        return list;
    }
    if (key == workbench::settings::lastFolder.name) {
        return toUtf8(stored.toString());
    }
    return stored.toBool();
}

void QtSettingsStore::setValue(std::string_view key, const workbench::SettingValue& value) {
    QVariant stored;
    if (const bool* on = std::get_if<bool>(&value)) {
        stored = *on;
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        stored = fromUtf8(*text);
    } else {
        QStringList list;
        for (const std::string& entry : std::get<std::vector<std::string>>(value)) {
            list.append(fromUtf8(entry));
        }
        stored = list;
    }
    QSettings(file, format).setValue(keyOf(key), stored);
}
