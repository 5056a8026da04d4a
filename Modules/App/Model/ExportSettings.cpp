/*
 * Moves a project's export choices between the project XML and the ExportSettings fields.
 * LoadFromXml hands the first exportSettings child to Load, which reads the seven values in order
 * and throws XmlException on a format out of range. WriteToXml writes the same seven values as one
 * element. Both turn any XmlException into its status code, so callers get a TSerr and never the
 * exception.
 */
#include "Modules/App/Model/ExportSettings.h"

#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <cstdint>

namespace tsr::app {

ExportSettings::ExportSettings() = default;

ExportSettings::ExportSettings(ExportFormat format, int quality, std::wstring const& path, std::wstring const& prefix,
                               std::wstring const& suffix, bool codecCollapsed, bool selectionCollapsed)
    : m_format(format)
    , m_quality(quality)
    , m_path(path)
    , m_prefix(prefix)
    , m_suffix(suffix)
    , m_codecCollapsed(codecCollapsed)
    , m_selectionCollapsed(selectionCollapsed)
{
}

ExportSettings::~ExportSettings() = default;

TSerr ExportSettings::LoadFromXml(QDomElement& element)
{
    try {
        Load(element.firstChildElement(QStringLiteral("exportSettings")));
    } catch (XmlException const& exception) {
        // The status carried by the exception is the only report of the failure.
        return exception.Status();
    }
    return TSSuccess;
}

// Members are assigned as they are read, so a throw part way leaves the earlier fields updated and
// the later ones unchanged.
void ExportSettings::Load(QDomElement const& settings)
{
    std::int32_t const format = GetXmlElementValue<std::int32_t>(settings, QStringLiteral("format"), false);
    // 0 and 1 name no format but older files hold them, so they load.
    if (format < 0 || format > ExportJPEG)
        throw XmlException(TSContentError, "Format data is invalid");
    m_format = static_cast<ExportFormat>(format);

    m_quality = GetXmlElementValue<std::int32_t>(settings, QStringLiteral("quality"), false);
    m_path = GetXmlElementValue<std::wstring>(settings, QStringLiteral("path"), false);
    m_prefix = GetXmlElementValue<std::wstring>(settings, QStringLiteral("prefix"), false);
    m_suffix = GetXmlElementValue<std::wstring>(settings, QStringLiteral("suffix"), false);
    m_codecCollapsed = GetXmlElementValue<bool>(settings, QStringLiteral("codecCollapsed"), false);
    m_selectionCollapsed = GetXmlElementValue<bool>(settings, QStringLiteral("selectionCollapsed"), false);
}

TSerr ExportSettings::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        writer.writeStartElement(QStringLiteral("exportSettings"));
        // The format goes out as its integer value, which Load range-checks when it is read back.
        WriteXmlElement<std::int32_t>(writer, m_format, QStringLiteral("format"), false);
        WriteXmlElement<std::int32_t>(writer, m_quality, QStringLiteral("quality"), false);
        WriteXmlElement<std::wstring>(writer, m_path, QStringLiteral("path"), true);
        WriteXmlElement<std::wstring>(writer, m_prefix, QStringLiteral("prefix"), true);
        WriteXmlElement<std::wstring>(writer, m_suffix, QStringLiteral("suffix"), true);
        WriteXmlElement<bool>(writer, m_codecCollapsed, QStringLiteral("codecCollapsed"), false);
        WriteXmlElement<bool>(writer, m_selectionCollapsed, QStringLiteral("selectionCollapsed"), false);
        writer.writeEndElement();
    } catch (XmlException const& exception) {
        // Whatever the writer already emitted stays in its output; only the status is returned.
        return exception.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
