#pragma once

#include "Modules/App/Model/TSerr.h"

#include <QString>

#include <functional>

namespace tsr::app {

class Project;

// Opens a project file, recognises its format and reads it into a project. A previous-version
// file goes through the converter, and the converted file is read in its place and deleted
// afterwards; the converted file must be of the current format, it is never converted again.
class ProjectFileLoader {
public:
    // Takes the path of a previous-version file and answers the path of a new current-format
    // file, or an empty text when it cannot convert.
    using Converter = std::function<QString(QString const&)>;

    explicit ProjectFileLoader(Converter converter);

    // The statuses of Project::LoadFromXml.
    TSerr Load(Project& project, QString const& path) const;

private:
    TSerr LoadFile(Project& project, QString const& path, bool convertPrevious) const;

    Converter m_converter;
};

} // namespace tsr::app
