/*
 * Holds the filter and transform lists that apply to one layer, with the id of the layer they
 * belong to, behind a private implementation object, and moves them to and from project XML. The
 * copy constructor first allocates an empty implementation and then reuses assignment, which
 * copies each list through that list's own assignment. Loading reads the parent id, then the
 * filters, then the transforms, and returns at the first failing status. Writing puts the same
 * three inside a "layerSetting" element, in the same order.
 */
#include "Modules/App/Model/Layers/ImageLayerSettings.h"

#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <string>

namespace tsr::app {

class ImageLayerSettings::ImageLayerSettingsImpl {
public:
    QUuid parentId;
    FilterList filters;
    TransformList transforms;
};

ImageLayerSettings::ImageLayerSettings()
    : d(std::make_unique<ImageLayerSettingsImpl>())
{
}

ImageLayerSettings::ImageLayerSettings(QUuid const& parentId, QDomElement& section)
    : ImageLayerSettings()
{
    d->parentId = parentId;
    (void)d->filters.LoadFromXml(section);
    (void)d->transforms.LoadFromXml(section);
}

// The implementation is allocated before the body runs because operator= writes through d, which
// would otherwise still be null.
ImageLayerSettings::ImageLayerSettings(ImageLayerSettings const& other)
    : AbstractProjectItem(other)
    , d(std::make_unique<ImageLayerSettingsImpl>())
{
    *this = other;
}

ImageLayerSettings& ImageLayerSettings::operator=(ImageLayerSettings const& other)
{
    // Self-assignment is skipped, so it copies nothing.
    if (this != &other) {
        d->parentId = other.d->parentId;
        d->filters = other.d->filters;
        d->transforms = other.d->transforms;
    }
    return *this;
}

ImageLayerSettings::~ImageLayerSettings() = default;

QUuid const& ImageLayerSettings::ParentId() const { return d->parentId; }
void ImageLayerSettings::SetParentId(QUuid const& id) { d->parentId = id; }
FilterList& ImageLayerSettings::Filters() { return d->filters; }
TransformList& ImageLayerSettings::Transforms() { return d->transforms; }
FilterList const& ImageLayerSettings::Filters() const { return d->filters; }
TransformList const& ImageLayerSettings::Transforms() const { return d->transforms; }

TSerr ImageLayerSettings::LoadFromXml(QDomElement& element)
{
    try {
        std::wstring const id = GetXmlElementValue<std::wstring>(element, QStringLiteral("parentId"), false);
        SetParentId(QUuid::fromString(QString::fromStdWString(id)));
    } catch (XmlException const& e) {
        return e.Status();
    }
    // A filter failure returns before the transforms are read, but the parent id already set by
    // then is kept.
    if (TSerr const status = d->filters.LoadFromXml(element); status != TSSuccess)
        return status;
    return d->transforms.LoadFromXml(element);
}

TSerr ImageLayerSettings::WriteToXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("layerSetting"));
    try {
        // QUuid::toString writes the braced text form, which QUuid::fromString accepts again when
        // the file is loaded.
        WriteXmlElement<std::wstring>(writer, d->parentId.toString().toStdWString(), QStringLiteral("parentId"), true);
    } catch (XmlException const& e) {
        return e.Status();
    }
    // On a failure the element is left open: the caller abandons the whole save.
    if (TSerr const status = d->filters.WriteToXml(writer); status != TSSuccess)
        return status;
    if (TSerr const status = d->transforms.WriteToXml(writer); status != TSSuccess)
        return status;
    // The element is closed only after both lists have written without failure.
    writer.writeEndElement();
    return TSSuccess;
}

} // namespace tsr::app
