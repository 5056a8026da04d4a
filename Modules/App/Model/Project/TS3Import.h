#pragma once

#include <QString>

namespace tsr::app {

// Conversion of previous-version project files (file format "2.0") into the current format.
// Static operations only; never instantiated.
class TS3Import {
public:
    TS3Import() = delete;

    // Converts the file at `path` into a new current-format file in the system's temporary
    // folder, which the caller loads and deletes. Returns that file's path, or an empty text
    // when the file cannot be converted. The reader of previous-version documents is not part
    // of this build yet, so every conversion fails for now.
    static QString ConvertToTS4Std(QString const& path);
};

} // namespace tsr::app
