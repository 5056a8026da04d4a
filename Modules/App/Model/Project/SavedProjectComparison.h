#pragma once

#include <QString>

namespace tsr::app {

class Project;

// Tells whether a project still equals its saved file. Both are written as project files and
// the files' SHA-512 digests compared. Values that follow viewing, the interface or the user's
// output preferences (canvas scale, sizes, orientation, resolution, card printing and page size,
// toolbox section, layer type, toolset bar, export format and quality) are given fixed values
// first, so they never count as a change; the version text is fixed too.
// The project is only read: the fixed values go into copies of its canvas and export settings,
// so a render or export reading the project meanwhile sees it unchanged.
class SavedProjectComparison {
public:
    explicit SavedProjectComparison(Project const& project);

    // `savedPath` empty: the project has never been saved and is compared with the built-in
    // default project. A saved file that no longer loads is compared as far as it loaded.
    // Every failure (temporary file, write, digest, exception) answers false.
    bool IsEqualTo(QString const& savedPath) const;

private:
    Project const& m_project;
};

} // namespace tsr::app
