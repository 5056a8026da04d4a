/*
 * Keeps a project's layers in two shared lists, foregrounds in one and backgrounds, overlays and
 * extra image layers in the other, along with the id of the current foreground. Each query goes to
 * the list that holds that layer type. Every settings lookup goes to the foreground list, which
 * decides which settings a foreground sees for a layer; the overloads that take no foreground id
 * fill in the current one. Adding an image layer reads the built-in defaults resource, stores the
 * layer, then has the foreground list build settings from those defaults, undoing the store if
 * that throws. XML load and write handle the current id, the image layer list and the foreground
 * list in that order.
 */
#include "Modules/App/Model/Layers/LayerManager.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerList.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/XmlException.h"
#include "Modules/App/Model/XmlValues.h"

#include <QDomDocument>
#include <QFile>

#include <new>
#include <string>

namespace tsr::app {

class LayerManager::LayerManagerImpl {
public:
    // Null until it is set or loaded; it is reset to null here when its foreground is removed or
    // all foregrounds are cleared.
    QUuid currentForegroundId;
    // Both lists are made together with the manager and are not reassigned anywhere in this class,
    // so the pointers returned by LayerList and ForegroundLayerList refer to the lists this
    // manager works on.
    std::shared_ptr<ForegroundImageLayerList> foregroundList = std::make_shared<ForegroundImageLayerList>();
    std::shared_ptr<ImageLayerList> layerList = std::make_shared<ImageLayerList>();
};

namespace {

// Read afresh for every new layer: it is small, and nothing of it may leak from one layer's
// settings into another's.
TSerr ReadDefaultLayerSettings(QDomDocument& document)
{
    // The ":/" prefix names a Qt resource built into the application; Text mode turns CRLF line
    // endings into LF while reading.
    QFile file(QStringLiteral(":/xml/default-layers-TS.xml"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return TSFileOpenError;
    // The true argument turns on namespace processing; content that does not parse is reported as
    // not well formed.
    if (!document.setContent(file.readAll(), true))
        return TSXmlNotWellFormed;
    return TSSuccess;
}

bool HasDefaultSettings(LayerType type)
{
    // Only these three kinds receive settings built from the defaults; foregrounds go through
    // AddForegroundLayer instead.
    return type == LayerTypeBackground || type == LayerTypeOverlay || type == LayerTypeImage;
}

} // namespace

LayerManager::LayerManager()
    : d(std::make_unique<LayerManagerImpl>())
{
}

LayerManager::~LayerManager() = default;

void LayerManager::SetCurrentForegroundId(QUuid const& id) { d->currentForegroundId = id; }
QUuid const& LayerManager::CurrentForegroundId() const { return d->currentForegroundId; }

std::shared_ptr<ForegroundImageLayer> LayerManager::GetForeground(QUuid const& id) const
{
    return d->foregroundList->Get(id);
}

std::shared_ptr<ForegroundImageLayer> LayerManager::GetForegroundFromPath(QString const& path) const
{
    return d->foregroundList->GetFromPath(path);
}

bool LayerManager::ForegroundExistsFromPath(QString const& path) const
{
    return d->foregroundList->ExistsFromPath(path);
}

std::shared_ptr<ImageLayer> LayerManager::GetLayer(QUuid const& id) const { return d->layerList->Get(id); }
std::shared_ptr<ImageLayer> LayerManager::GetBackground() const { return d->layerList->BackgroundLayer(); }
std::shared_ptr<ImageLayer> LayerManager::GetOverlay() const { return d->layerList->OverlayLayer(); }

bool LayerManager::Exists(LayerType type, QUuid const& id) const
{
    return type == LayerTypeForeground ? d->foregroundList->Exists(id) : d->layerList->Exists(id);
}

std::size_t LayerManager::Count(LayerType type) const
{
    return type == LayerTypeForeground ? d->foregroundList->Size() : d->layerList->SizeByType(type);
}

std::shared_ptr<ImageLayerSettings> LayerManager::GetLayerSettings(QUuid const& layerId) const
{
    return GetLayerSettings(layerId, d->currentForegroundId);
}

std::shared_ptr<ImageLayerSettings> LayerManager::GetLayerSettings(QUuid const& layerId,
                                                                   QUuid const& foregroundId) const
{
    return d->foregroundList->GetLayerSettings(layerId, foregroundId);
}

std::shared_ptr<ImageLayerSettings> LayerManager::GetLayerSettings(LayerType type) const
{
    std::shared_ptr<ImageLayer> layer;
    if (type == LayerTypeBackground)
        layer = GetBackground();
    else if (type == LayerTypeOverlay)
        layer = GetOverlay();
    else
        return nullptr;
    // A missing layer has no settings: the null id is looked up, which no map holds.
    return GetLayerSettings(layer ? layer->Id() : QUuid());
}

std::shared_ptr<ForegroundImageLayerSettings> LayerManager::GetForegroundSettings() const
{
    return GetForegroundSettings(d->currentForegroundId);
}

std::shared_ptr<ForegroundImageLayerSettings> LayerManager::GetForegroundSettings(QUuid const& foregroundId) const
{
    return d->foregroundList->GetForegroundLayerSettings(foregroundId);
}

bool LayerManager::IsCurrentForegroundUnique() const
{
    std::shared_ptr<ForegroundImageLayer> const foreground = GetForeground(d->currentForegroundId);
    // Also false when the current id is null or names no foreground, because the lookup then
    // yields null.
    return foreground && foreground->IsUnique();
}

void LayerManager::UpdateCompositionOrderList(QList<QUuid> const& order)
{
    d->layerList->UpdateCompositionOrderList(order);
}

TSerr LayerManager::AddLayer(std::shared_ptr<ImageLayer> const& layer)
{
    if (!layer)
        return TSContentError;
    if (d->layerList->Exists(layer->Id()))
        return TSLayerExists;
    // Everything that can fail before the settings exist is checked before the layer is stored,
    // so a failed add never leaves a layer without settings.
    if (!HasDefaultSettings(layer->Type()))
        return TSContentError;
    QDomDocument defaults;
    if (TSerr const status = ReadDefaultLayerSettings(defaults); status != TSSuccess)
        return status;

    // A bad_alloc while storing the layer becomes a status instead of leaving this function as an
    // exception.
    try {
        if (TSerr const status = d->layerList->Add(layer); status != TSSuccess)
            return status;
    } catch (std::bad_alloc const&) {
        return TSLoadOutOfMemory;
    }
    try {
        // CreateLayerSettings reports failure by throwing XmlException, not by returning a status.
        d->foregroundList->CreateLayerSettings(defaults, layer);
    } catch (XmlException const& e) {
        // Undo what was entered before the failure; erasing allocates nothing.
        d->foregroundList->RemoveLayerSettings(layer->Id());
        // The settings are removed before the layer, which is the reverse of the order in which
        // they were added.
        d->layerList->Remove(layer->Id());
        return e.Status();
    }
    return TSSuccess;
}

TSerr LayerManager::AddForegroundLayer(std::shared_ptr<ForegroundImageLayer> const& foreground)
{
    if (!foreground)
        return TSContentError;
    return d->foregroundList->Add(foreground);
}

TSerr LayerManager::RemoveLayer(QUuid const& id)
{
    std::shared_ptr<ImageLayer> const layer = d->layerList->Get(id);
    if (!layer)
        return TSSuccess;
    switch (layer->Type()) {
    case LayerTypeImage:
        // Settings are dropped only when the list really removed the layer, so a layer and its
        // settings go together.
        if (d->layerList->Remove(id) == TSSuccess)
            d->foregroundList->RemoveLayerSettings(id);
        break;
    case LayerTypeBackground:
    case LayerTypeOverlay:
        // The background and the overlay always exist; removing one only empties it.
        layer->ClearData();
        break;
    // Any other type is left untouched.
    default:
        break;
    }
    return TSSuccess;
}

TSerr LayerManager::RemoveForegroundLayer(QUuid const& id)
{
    // The current id is cleared before the removal is tried, so it becomes null even when the list
    // then reports the id as not found.
    if (id == d->currentForegroundId)
        d->currentForegroundId = QUuid();
    return d->foregroundList->Remove(id);
}

TSerr LayerManager::RemoveForegroundLayerFromPath(QString const& path)
{
    // Only the first foreground with that exact path is removed; any other foreground with the
    // same path stays.
    std::shared_ptr<ForegroundImageLayer> const foreground = d->foregroundList->GetFromPath(path);
    if (!foreground)
        return TSForegroundPathNotFound;
    return RemoveForegroundLayer(foreground->Id());
}

void LayerManager::Clear(LayerType type)
{
    if (type == LayerTypeForeground) {
        d->foregroundList->Clear();
        d->currentForegroundId = QUuid();
    } else {
        d->layerList->ClearByType(type);
    }
}

std::shared_ptr<ImageLayerList> LayerManager::LayerList() const { return d->layerList; }
std::shared_ptr<ForegroundImageLayerList> LayerManager::ForegroundLayerList() const { return d->foregroundList; }

TSerr LayerManager::LoadFromXml(QDomElement& element)
{
    try {
        // If reading the id fails, the status is returned before either list is loaded.
        std::wstring const id = GetXmlElementValue<std::wstring>(element, QStringLiteral("currentForegroundId"), false);
        // Text that is not a valid id gives the null id without an error.
        d->currentForegroundId = QUuid::fromString(QString::fromStdWString(id));
    } catch (XmlException const& e) {
        return e.Status();
    }
    // firstChildElement gives a null element when the child is missing, and that element is passed
    // on to the list's own loader unchanged.
    QDomElement layers = element.firstChildElement(QStringLiteral("layerList"));
    if (TSerr const status = d->layerList->LoadFromXml(layers); status != TSSuccess)
        return status;
    QDomElement foregrounds = element.firstChildElement(QStringLiteral("foregroundImageLayerList"));
    // When the image layer list fails, this line is never reached and the foreground list is not
    // touched.
    return d->foregroundList->LoadFromXml(foregrounds);
}

TSerr LayerManager::WriteToXml(QXmlStreamWriter& writer) const
{
    try {
        WriteXmlElement<std::wstring>(writer, d->currentForegroundId.toString().toStdWString(),
                                      QStringLiteral("currentForegroundId"), true);
        // The image layer list's status is consulted too: a layer missing from the file must not
        // be reported as saved.
        TSerr const layersStatus = d->layerList->WriteToXml(writer);
        // Foregrounds are written even after the layer list has failed, so the file holds as much
        // as could be written.
        TSerr const foregroundsStatus = d->foregroundList->WriteToXml(writer);
        // The first failure wins: if the layers fail with 4 and the foregrounds succeed, 4 is
        // returned; if both succeed, 0 is returned.
        return layersStatus != TSSuccess ? layersStatus : foregroundsStatus;
    } catch (XmlException const& e) {
        return e.Status();
    }
}

} // namespace tsr::app
