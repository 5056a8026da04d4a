#pragma once

#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"

#include <QUuid>

#include <memory>

namespace tsr::app {

class ForegroundImageLayerSettings;

// One foreground photograph of the batch. A shared foreground sees the list's default settings
// objects themselves, so an edit through it reaches every shared foreground; a unique one owns
// deep copies made when it became unique (or read from its own element). Lookups hand out the
// stored objects, never copies, and never add entries.
class ForegroundImageLayer : public ImageLayer {
public:
    ForegroundImageLayer(QString const& name, QString const& path);
    ~ForegroundImageLayer() override;

    bool IsUnique() const;
    bool IsViewed() const;
    bool IsBatched() const;
    bool IsExported() const;
    void SetViewed(bool viewed);
    void SetBatched(bool batched);
    void SetExported(bool exported);

    // Becoming unique copies the defaults of this moment; becoming shared again drops the own
    // settings with their edits. Setting the current value changes nothing.
    void SetUnique(bool unique);

    // Installs the list's default settings object and a copy of its map (same settings objects).
    void SetDefault(std::shared_ptr<ForegroundImageLayerSettings> const& settings, LayerSettingsMap const& layerSettings);

    // Own settings when unique, else the defaults (null before SetDefault).
    std::shared_ptr<ForegroundImageLayerSettings> ForegroundSettings() const;
    // Null when the map consulted has no entry for the layer.
    std::shared_ptr<ImageLayerSettings> LayerSettings(QUuid const& layerId) const;

    // Enters settings in the copy of the default map (CreateLayerSettings) or in the own map
    // (CreateUniqueLayerSettings), replacing an entry of that id.
    void CreateLayerSettings(QUuid const& layerId, std::shared_ptr<ImageLayerSettings> const& settings);
    void CreateUniqueLayerSettings(QUuid const& layerId, std::shared_ptr<ImageLayerSettings> const& settings);
    // Drops the layer's entries from both maps; an unknown id changes nothing.
    void RemoveLayerSettings(QUuid const& layerId);

    // Reads a "foregroundImageLayer" element; a unique one also reads its own settings. An element
    // whose type is not the foreground type is refused (14).
    TSerr LoadFromXml(QDomElement& element) override;
    TSerr WriteToXml(QXmlStreamWriter& writer) const override;

private:
    class ForegroundImageLayerImpl;
    std::unique_ptr<ForegroundImageLayerImpl> d;
};

} // namespace tsr::app
