#pragma once

#include "Modules/App/Model/AbstractProjectItem.h"
#include "Modules/App/Model/Layers/LayerType.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <memory>

namespace tsr::app {

class ForegroundImageLayer;
class ForegroundImageLayerList;
class ForegroundImageLayerSettings;
class ImageLayer;
class ImageLayerList;
class ImageLayerSettings;

// The layers of one project and the settings that apply to them. Backgrounds, overlays and extra
// image layers live in the image layer list, foregrounds in the foreground list; the manager
// picks the list by layer type, fills in the current foreground where a caller names none, and
// builds a new layer's settings from the built-in default layer settings.
// Lookups of anything missing yield null and never add entries.
class LayerManager : public AbstractProjectItem {
public:
    LayerManager();
    ~LayerManager() override;
    LayerManager(LayerManager const&) = delete;
    LayerManager& operator=(LayerManager const&) = delete;

    // Any id is accepted, also one that names no foreground.
    void SetCurrentForegroundId(QUuid const& id);
    QUuid const& CurrentForegroundId() const;

    std::shared_ptr<ForegroundImageLayer> GetForeground(QUuid const& id) const;
    // The first foreground in id order whose path equals `path` exactly.
    std::shared_ptr<ForegroundImageLayer> GetForegroundFromPath(QString const& path) const;
    bool ForegroundExistsFromPath(QString const& path) const;

    // Backgrounds, overlays and extra layers; foregrounds are not found here.
    std::shared_ptr<ImageLayer> GetLayer(QUuid const& id) const;
    std::shared_ptr<ImageLayer> GetBackground() const;
    std::shared_ptr<ImageLayer> GetOverlay() const;

    // Foreground type: the foreground list; any other type: the image layer list (Exists then
    // ignores the layer's own type, Count counts that type exactly).
    bool Exists(LayerType type, QUuid const& id) const;
    std::size_t Count(LayerType type) const;

    // The settings of a background, overlay or extra layer as seen by a foreground: its own when
    // it is unique, the shared defaults when it is not, the list defaults when no foreground has
    // the id. Without a foreground id, the current foreground's view.
    std::shared_ptr<ImageLayerSettings> GetLayerSettings(QUuid const& layerId) const;
    std::shared_ptr<ImageLayerSettings> GetLayerSettings(QUuid const& layerId, QUuid const& foregroundId) const;
    // Background or overlay for the current foreground; null for the other types.
    std::shared_ptr<ImageLayerSettings> GetLayerSettings(LayerType type) const;

    std::shared_ptr<ForegroundImageLayerSettings> GetForegroundSettings() const;
    std::shared_ptr<ForegroundImageLayerSettings> GetForegroundSettings(QUuid const& foregroundId) const;
    bool IsCurrentForegroundUnique() const;

    // Bottom first; the overlay is never part of it.
    void UpdateCompositionOrderList(QList<QUuid> const& order);

    // Adds a background, overlay or extra layer together with its default settings: 0; 15 when
    // the id is taken, 4 for another layer type, 1 or 3 when the default layer settings cannot be
    // read, 6 out of memory. On failure the layer is not left in the list.
    TSerr AddLayer(std::shared_ptr<ImageLayer> const& layer);
    // 0, or 22 when the id is taken; the current foreground id is not changed.
    TSerr AddForegroundLayer(std::shared_ptr<ForegroundImageLayer> const& foreground);
    // Removes an extra layer with its settings; a background or overlay is emptied in place and
    // keeps its settings; an unknown id changes nothing. Always 0.
    TSerr RemoveLayer(QUuid const& id);
    // Clears the current foreground id when it equals `id`, then removes: 0, or 23.
    TSerr RemoveForegroundLayer(QUuid const& id);
    // 23 with nothing changed when no foreground has the path.
    TSerr RemoveForegroundLayerFromPath(QString const& path);
    // Foreground type: every foreground, and the current id; default settings stay. Other types:
    // the layers of exactly that type; the fixed ids and the composite order stay.
    void Clear(LayerType type);

    std::shared_ptr<ImageLayerList> LayerList() const;
    std::shared_ptr<ForegroundImageLayerList> ForegroundLayerList() const;

    // Given the project element: reads "currentForegroundId", "layerList" and
    // "foregroundImageLayerList" from it, in this order, stopping at the first failure.
    TSerr LoadFromXml(QDomElement& element) override;
    // Writes those three children into the element the writer has open.
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class LayerManagerImpl;
    std::unique_ptr<LayerManagerImpl> d;
};

} // namespace tsr::app
