/*
 * Keeps the project's image layers in an id-keyed map behind a private implementation object,
 * together with the slot ids, the editor selection, the name counter and the composite order, and
 * moves all of it to and from one "layerList" element. Loading runs in ImageLayerListImpl::Load,
 * which throws XmlException when a layer fails to read; LoadFromXml turns that, and running out of
 * memory, into the returned status. Writing emits the id attributes and the values, then the
 * order, then each layer in id order. Lookups go through Find, which returns null for an id that
 * is not held.
 */
#include "Modules/App/Model/Layers/ImageLayerList.h"

#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <cstdint>
#include <iterator>
#include <new>
#include <string>

namespace tsr::app {

class ImageLayerList::ImageLayerListImpl {
public:
    std::shared_ptr<ImageLayer> Find(QUuid const& id) const
    {
        auto const found = layers.find(id);
        return found == layers.end() ? nullptr : found->second;
    }

    void Load(QDomElement const& element);

    QUuid currentlySelectedLayer;
    // Starts at 1; only the setter, IncrementLayerSuffix and loading change it.
    unsigned int layerSuffix = 1;
    QUuid staticForegroundId;
    QUuid backgroundId;
    QUuid overlayId;
    LayerMap layers;
    QList<QUuid> compositeOrder;
};

namespace {

// Text that QUuid::fromString cannot parse gives the null id rather than an error.
QUuid ReadIdAttribute(QDomElement const& element, QString const& name)
{
    return QUuid::fromString(QString::fromStdWString(GetXmlAttribute<std::wstring>(element, name, false)));
}

} // namespace

void ImageLayerList::ImageLayerListImpl::Load(QDomElement const& element)
{
    // A slot id that fails to parse becomes the null id, so BackgroundLayer or OverlayLayer then
    // returns null unless a layer is stored under that id.
    staticForegroundId = ReadIdAttribute(element, QStringLiteral("foregroundId"));
    backgroundId = ReadIdAttribute(element, QStringLiteral("backgroundId"));
    overlayId = ReadIdAttribute(element, QStringLiteral("overlayId"));
    currentlySelectedLayer = QUuid::fromString(
        QString::fromStdWString(GetXmlElementValue<std::wstring>(element, QStringLiteral("currentSelectedLayer"), false)));
    layerSuffix = GetXmlElementValue<std::uint32_t>(element, QStringLiteral("layerSuffix"), false);

    // An absent "compositeOrder" gives a null element whose children are also null, so the loop
    // body never runs.
    QDomElement const order = element.firstChildElement(QStringLiteral("compositeOrder"));
    for (QDomElement id = order.firstChildElement(QStringLiteral("id")); !id.isNull();
         id = id.nextSiblingElement(QStringLiteral("id"))) {
        // Entries that do not parse are dropped; parsed ones are appended after any order already
        // held, so loading A,B into a list ordered C gives C,A,B.
        QUuid const uuid = QUuid::fromString(id.text());
        if (!uuid.isNull())
            compositeOrder.append(uuid);
    }

    for (QDomElement child = element.firstChildElement(QStringLiteral("layer")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("layer"))) {
        // Each layer starts with empty name and path; its LoadFromXml then overwrites the random
        // id and the type from the element.
        auto layer = std::make_shared<ImageLayer>(LayerTypeImage, QString(), QString());
        // Whatever status the layer returned, it is reported as TSContentError, and layers added
        // before it stay in the map.
        if (layer->LoadFromXml(child) != TSSuccess)
            throw XmlException(TSContentError, "Layer could not be loaded.");
        // A second layer with an id already held is dropped; the first one stays.
        layers.emplace(layer->Id(), layer);
    }
}

ImageLayerList::ImageLayerList()
    : d(std::make_unique<ImageLayerListImpl>())
{
}

ImageLayerList::~ImageLayerList() = default;

QUuid const& ImageLayerList::StaticForegroundId() const { return d->staticForegroundId; }
bool ImageLayerList::IsForegroundId(QUuid const& id) const { return id == d->staticForegroundId; }
QUuid const& ImageLayerList::CurrentlySelectedLayer() const { return d->currentlySelectedLayer; }
void ImageLayerList::SetCurrentlySelectedLayer(QUuid const& id) { d->currentlySelectedLayer = id; }
unsigned int ImageLayerList::LayerSuffix() const { return d->layerSuffix; }
void ImageLayerList::SetLayerSuffix(unsigned int suffix) { d->layerSuffix = suffix; }
void ImageLayerList::IncrementLayerSuffix() { ++d->layerSuffix; }
QList<QUuid> const& ImageLayerList::CompositeOrder() const { return d->compositeOrder; }
void ImageLayerList::UpdateCompositionOrderList(QList<QUuid> const& order) { d->compositeOrder = order; }

TSerr ImageLayerList::Add(std::shared_ptr<ImageLayer> const& layer)
{
    // emplace inserts nothing when the key exists, so the layer already held is kept and the new
    // pointer is not stored.
    if (!d->layers.emplace(layer->Id(), layer).second)
        return TSLayerExists;
    return TSSuccess;
}

TSerr ImageLayerList::Remove(QUuid const& id)
{
    // For a map, erase returns the number of entries removed, 0 or 1.
    return d->layers.erase(id) ? TSSuccess : TSLayerNotFound;
}

bool ImageLayerList::Exists(QUuid const& id) const { return d->layers.count(id) != 0; }
std::shared_ptr<ImageLayer> ImageLayerList::Get(QUuid const& id) const { return d->Find(id); }
std::shared_ptr<ImageLayer> ImageLayerList::BackgroundLayer() const { return d->Find(d->backgroundId); }
std::shared_ptr<ImageLayer> ImageLayerList::OverlayLayer() const { return d->Find(d->overlayId); }
std::size_t ImageLayerList::Size() const { return d->layers.size(); }

std::size_t ImageLayerList::SizeByType(LayerType type) const
{
    std::size_t count = 0;
    // Counts by a full scan of the map, since layers are keyed by id, not by type.
    for (auto const& [id, layer] : d->layers) {
        if (layer->Type() == type)
            ++count;
    }
    return count;
}

void ImageLayerList::ClearByType(LayerType type)
{
    // std::erase_if removes every matching entry in one pass over the map.
    std::erase_if(d->layers, [type](auto const& entry) { return entry.second->Type() == type; });
}

void ImageLayerList::Clear() { d->layers.clear(); }
ImageLayerList::ConstIterator ImageLayerList::ConstBegin() const { return d->layers.cbegin(); }
ImageLayerList::ConstIterator ImageLayerList::ConstEnd() const { return d->layers.cend(); }

TSerr ImageLayerList::LoadFromXml(QDomElement& element)
{
    try {
        // The inner try converts bad_alloc to XmlException so that the outer handler returns one
        // status for both kinds of failure.
        try {
            d->Load(element);
        } catch (std::bad_alloc const&) {
            throw XmlException(TSLoadOutOfMemory, "There was not enough memory to allocate to the project.");
        }
    } catch (XmlException const& e) {
        return e.Status();
    }
    return TSSuccess;
}

TSerr ImageLayerList::WriteToXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("layerList"));
    // Ids are written with QUuid::toString, the form that ReadIdAttribute parses back.
    writer.writeAttribute(QStringLiteral("foregroundId"), d->staticForegroundId.toString());
    writer.writeAttribute(QStringLiteral("backgroundId"), d->backgroundId.toString());
    writer.writeAttribute(QStringLiteral("overlayId"), d->overlayId.toString());
    WriteXmlElement<std::wstring>(writer, d->currentlySelectedLayer.toString().toStdWString(),
                                  QStringLiteral("currentSelectedLayer"), true);
    WriteXmlElement<std::uint32_t>(writer, d->layerSuffix, QStringLiteral("layerSuffix"), false);
    // The order element is always written, even when empty, so a reload finds it with no "id"
    // children.
    writer.writeStartElement(QStringLiteral("compositeOrder"));
    for (QUuid const& id : d->compositeOrder)
        writer.writeTextElement(QStringLiteral("id"), id.toString());
    writer.writeEndElement();

    // The first failure is passed on: a save must not report success for a layer that is
    // missing from the file.
    TSerr status = TSSuccess;
    // The loop does not stop at a failure, so later layers are still written; for example, layer
    // statuses TSSuccess, A, B give A.
    for (auto const& [id, layer] : d->layers) {
        TSerr const layerStatus = layer->WriteToXml(writer);
        if (status == TSSuccess)
            status = layerStatus;
    }
    writer.writeEndElement();
    return status;
}

} // namespace tsr::app
