#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"

#include <string>

namespace tsr::app {

// Image format of exported pictures. Files may also hold 0 and 1, which name no format of
// their own; the loader keeps them.
enum ExportFormat : int {
    ExportTIFF = 2,
    ExportPNG = 3,
    ExportJPEG = 4,
};

// A project's choices for writing the finished picture: format, JPEG quality, folder, the
// prefix and suffix around an exported file's name, and the collapsed state of the two export
// panels. Setters store their argument unchecked.
class ExportSettings : public AbstractProjectItem {
public:
    ExportSettings();
    ExportSettings(ExportFormat format, int quality, std::wstring const& path, std::wstring const& prefix,
                   std::wstring const& suffix, bool codecCollapsed, bool selectionCollapsed);
    ~ExportSettings() override;

    ExportFormat Format() const { return m_format; }
    int Quality() const { return m_quality; }
    std::wstring const& Path() const { return m_path; }
    std::wstring const& Prefix() const { return m_prefix; }
    std::wstring const& Suffix() const { return m_suffix; }
    bool IsCodecCollapsed() const { return m_codecCollapsed; }
    bool IsSelectionCollapsed() const { return m_selectionCollapsed; }

    void SetFormat(ExportFormat format) { m_format = format; }
    void SetQuality(int quality) { m_quality = quality; }
    void SetPath(std::wstring const& path) { m_path = path; }
    void SetPrefix(std::wstring const& prefix) { m_prefix = prefix; }
    void SetSuffix(std::wstring const& suffix) { m_suffix = suffix; }
    void SetCodecCollapsed(bool collapsed) { m_codecCollapsed = collapsed; }
    void SetSelectionCollapsed(bool collapsed) { m_selectionCollapsed = collapsed; }

    // Given the project's root element; reads its first "exportSettings" child.
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    void Load(QDomElement const& settings);

    ExportFormat m_format = ExportPNG;
    int m_quality = 100;
    std::wstring m_path;
    std::wstring m_prefix;
    std::wstring m_suffix;
    bool m_codecCollapsed = false;
    bool m_selectionCollapsed = false;
};

} // namespace tsr::app
