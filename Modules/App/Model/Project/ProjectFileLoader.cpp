#include "Modules/App/Model/Project/ProjectFileLoader.h"

#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <string>
#include <utility>

namespace tsr::app {

namespace {

constexpr int kPreviousFormat = 2;
constexpr int kCurrentFormat = 4;

// Project documents nest about ten elements deep. Building a DOM tree takes time that grows with
// the square of the depth, so a small file of deeply nested elements would stall the program for
// minutes; such a file is refused before the tree is built.
constexpr int kMaxElementDepth = 256;

bool IsShallowEnough(QByteArray const& bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(true);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxElementDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // Whether the text is well-formed is for the DOM parser to say.
    return true;
}

// The converter's output lives only as long as its load, also when the load throws.
struct ConvertedFile {
    ~ConvertedFile() { QFile::remove(path); }
    QString path;
};

} // namespace

ProjectFileLoader::ProjectFileLoader(Converter converter)
    : m_converter(std::move(converter))
{
}

TSerr ProjectFileLoader::Load(Project& project, QString const& path) const
{
    return LoadFile(project, path, true);
}

TSerr ProjectFileLoader::LoadFile(Project& project, QString const& path, bool convertPrevious) const
{
    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return TSFileOpenError;
        bytes = file.readAll();
    }
    QDomDocument document;
    if (!IsShallowEnough(bytes) || !document.setContent(bytes, true))
        return TSXmlNotWellFormed;

    QString format;
    try {
        QDomElement const root = document.firstChildElement(QStringLiteral("project"));
        format = QString::fromStdWString(GetXmlElementValue<std::wstring>(root, QStringLiteral("fileFormat"), false));
    } catch (XmlException const& e) {
        return e.Status();
    }
    project.SetFileFormatText(format);

    switch (project.FileFormatToInt(format)) {
    case kCurrentFormat:
        return project.LoadXmlFileFormat4(document);
    case kPreviousFormat: {
        // A converter that answers with another previous-version file would otherwise be
        // called again and again.
        if (!convertPrevious || !m_converter)
            return TSUnsupportedFileFormat;
        QString const converted = m_converter(path);
        if (converted.isEmpty())
            return TSUnsupportedFileFormat;
        ConvertedFile const removeAfterwards{converted};
        return LoadFile(project, converted, false);
    }
    default:
        return TSUnsupportedFileFormat;
    }
}

} // namespace tsr::app
