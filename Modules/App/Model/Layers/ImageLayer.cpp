/*
 * Stores one image layer's identity, file, image metrics and panel state in a private
 * implementation object and converts it to and from a "layer" XML element. Loading goes through
 * the public setters, so SetId and SetType raise XmlException for a null id or an out-of-range
 * type, and that exception becomes the returned status; the valid flag is then derived from
 * whether a path was read. Writing puts the two panel flags in attributes and the rest in child
 * elements, catching XmlException from the value writers the same way. The offline flag and the
 * dominant key colour are never read from or written to XML.
 */
#include "Modules/App/Model/Layers/ImageLayer.h"

#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace tsr::app {

class ImageLayer::ImageLayerImpl {
public:
    // Every new layer gets a fresh random id; loading replaces it through SetId.
    ImageLayerImpl(LayerType type, QString const& name, QString const& path)
        : id(QUuid::createUuid())
        , type(type)
        , name(name)
        , path(path)
    {
    }

    QUuid id;
    LayerType type;
    QString name;
    QString path;
    // valid and offline start false, enabled and collapsed start true; ClearData restores these
    // values for everything but offline.
    bool valid = false;
    bool offline = false;
    kvn::image::KvKeyColor dominantKeyColor = static_cast<kvn::image::KvKeyColor>(1); // green
    QSize dimensions{0, 0};
    unsigned int dpiX = 0;
    unsigned int dpiY = 0;
    bool enabled = true;
    bool collapsed = true;
    QString thumbnailFilename;
};

namespace {

// String values arrive as std::wstring from GetXmlElementValue and are converted to QString here,
// so every text field is read the same way.
QString ReadText(QDomElement const& element, QString const& name)
{
    return QString::fromStdWString(GetXmlElementValue<std::wstring>(element, name, false));
}

// A pixel count from a file: an unsigned value beyond what QSize holds is clamped, not wrapped
// into a negative size.
int ReadPixels(QDomElement const& element, QString const& name)
{
    std::uint32_t const value = GetXmlElementValue<std::uint32_t>(element, name, false);
    // For example, a stored 4294967295 becomes 2147483647, not the -1 that a plain conversion
    // would wrap to.
    return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX));
}

} // namespace

ImageLayer::ImageLayer(LayerType type, QString const& name, QString const& path)
    : d(std::make_unique<ImageLayerImpl>(type, name, path))
{
}

ImageLayer::~ImageLayer() = default;

QUuid const& ImageLayer::Id() const { return d->id; }
LayerType ImageLayer::Type() const { return d->type; }
QString const& ImageLayer::Name() const { return d->name; }
QString const& ImageLayer::Path() const { return d->path; }
QString const& ImageLayer::ThumbnailFilename() const { return d->thumbnailFilename; }
bool ImageLayer::IsValid() const { return d->valid; }
bool ImageLayer::IsOffline() const { return d->offline; }
bool ImageLayer::IsEnabled() const { return d->enabled; }
bool ImageLayer::IsCollapsed() const { return d->collapsed; }
kvn::image::KvKeyColor ImageLayer::DominantKeyColor() const { return d->dominantKeyColor; }
QSize const& ImageLayer::Dimensions() const { return d->dimensions; }
unsigned int ImageLayer::DpiX() const { return d->dpiX; }
unsigned int ImageLayer::DpiY() const { return d->dpiY; }

void ImageLayer::SetId(QString const& id)
{
    // QUuid::fromString yields the null id for text it cannot parse, so malformed text and an
    // explicitly null id both throw.
    d->id = QUuid::fromString(id);
    if (d->id.isNull())
        throw XmlException(TSInvalidLayerId, "Layer has invalid id.");
}

void ImageLayer::SetType(int type)
{
    // Casting to unsigned turns a negative type into a huge value, so one comparison rejects both
    // negatives and values past LayerTypeImage; for example, -1 becomes UINT_MAX and throws.
    if (static_cast<unsigned int>(type) > static_cast<unsigned int>(LayerTypeImage))
        throw XmlException(TSInvalidLayerType, "Layer has invalid type.");
    d->type = static_cast<LayerType>(type);
}

void ImageLayer::SetName(QString const& name) { d->name = name; }
void ImageLayer::SetPath(QString const& path) { d->path = path; }
void ImageLayer::SetIsValid(bool valid) { d->valid = valid; }
void ImageLayer::SetOffline(bool offline) { d->offline = offline; }
void ImageLayer::SetDominantKeyColor(kvn::image::KvKeyColor color) { d->dominantKeyColor = color; }
void ImageLayer::SetDimensions(QSize const& size) { d->dimensions = size; }
void ImageLayer::SetDpiX(unsigned int dpi) { d->dpiX = dpi; }
void ImageLayer::SetDpiY(unsigned int dpi) { d->dpiY = dpi; }
void ImageLayer::SetEnabled(bool enabled) { d->enabled = enabled; }
void ImageLayer::SetCollapsed(bool collapsed) { d->collapsed = collapsed; }
void ImageLayer::SetThumbnailFilename(QString const& name) { d->thumbnailFilename = name; }

void ImageLayer::ClearData()
{
    d->path = QString();
    d->thumbnailFilename = QString();
    // valid is cleared together with the path, matching LoadFromXml, which derives valid from a
    // non-empty path.
    d->valid = false;
    d->dimensions = QSize(0, 0);
    d->dpiX = 0;
    d->dpiY = 0;
    d->enabled = true;
    d->collapsed = true;
}

TSerr ImageLayer::LoadFromXml(QDomElement& element)
{
    try {
        // The id is checked first and the type second, so a file with both faults reports the id;
        // setters that ran before a failure keep their values.
        SetId(ReadText(element, QStringLiteral("id")));
        // The stored unsigned value is cast to int so that SetType's check applies; a value above
        // INT_MAX wraps negative and is rejected there.
        SetType(static_cast<int>(GetXmlElementValue<std::uint32_t>(element, QStringLiteral("type"), false)));
        SetName(ReadText(element, QStringLiteral("name")));
        SetPath(ReadText(element, QStringLiteral("path")));
        int const width = ReadPixels(element, QStringLiteral("width"));
        int const height = ReadPixels(element, QStringLiteral("height"));
        SetDimensions(QSize(width, height));
        SetDpiX(GetXmlElementValue<std::uint32_t>(element, QStringLiteral("dpiX"), false));
        SetDpiY(GetXmlElementValue<std::uint32_t>(element, QStringLiteral("dpiY"), false));
        // The panel flags are attributes of the element, unlike every other value, matching how
        // WriteToXml stores them.
        SetEnabled(GetXmlAttribute<bool>(element, QStringLiteral("enabled"), false));
        SetCollapsed(GetXmlAttribute<bool>(element, QStringLiteral("collapsed"), false));
        SetThumbnailFilename(ReadText(element, QStringLiteral("thumbnailFilename")));
        // valid reflects only whether a path was read, not whether the file exists or loads; the
        // offline flag is left as it was.
        SetIsValid(!d->path.isEmpty());
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

TSerr ImageLayer::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        // ImageLayerList's loader looks for children with exactly this name.
        writer.writeStartElement(QStringLiteral("layer"));
        WriteXmlAttribute<bool>(writer, QStringLiteral("enabled"), d->enabled);
        WriteXmlAttribute<bool>(writer, QStringLiteral("collapsed"), d->collapsed);
        // QUuid::toString writes the braced form that SetId parses back with QUuid::fromString.
        WriteXmlElement<std::wstring>(writer, d->id.toString().toStdWString(), QStringLiteral("id"), true);
        WriteXmlElement<std::uint32_t>(writer, static_cast<std::uint32_t>(d->type), QStringLiteral("type"), false);
        WriteXmlElement<std::wstring>(writer, d->name.toStdWString(), QStringLiteral("name"), true);
        WriteXmlElement<std::wstring>(writer, d->path.toStdWString(), QStringLiteral("path"), true);
        // Negative sizes are written as 0 so the unsigned field never receives a wrapped value;
        // for example, a width of -5 is saved as 0.
        WriteXmlElement<std::uint32_t>(writer, static_cast<std::uint32_t>(std::max(d->dimensions.width(), 0)),
                                       QStringLiteral("width"), false);
        WriteXmlElement<std::uint32_t>(writer, static_cast<std::uint32_t>(std::max(d->dimensions.height(), 0)),
                                       QStringLiteral("height"), false);
        WriteXmlElement<std::uint32_t>(writer, d->dpiX, QStringLiteral("dpiX"), false);
        WriteXmlElement<std::uint32_t>(writer, d->dpiY, QStringLiteral("dpiY"), false);
        WriteXmlElement<std::wstring>(writer, d->thumbnailFilename.toStdWString(), QStringLiteral("thumbnailFilename"),
                                      true);
        // Skipped when a value writer throws, so the element is then left open in the writer.
        writer.writeEndElement();
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

} // namespace tsr::app
